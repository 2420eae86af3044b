/*
 * Reads and rewrites an INI file as whole text. load reads the file into lines, findKey finds a
 * section and a key in them, the readers return the text after the first '=', and writeString
 * edits the line list and saves all of it through QSaveFile with owner-only permissions. Every
 * call reads the file again, so the path is the only state held.
 */
#include "inifile.h"

#include "errors.h"

#include <QFile>
#include <QSaveFile>

IniFile::IniFile(const QString &path) : m_path(path) {}

QStringList IniFile::load() const
{
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // CRLF is folded to LF, and the empty piece left after a final newline is dropped, so that
    // each save does not add a blank line.
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Index of the key's line, or -1. *sectionEnd receives the line after the section's last
// non-empty line (or -1 when the section is missing).
int IniFile::findKey(const QStringList &lines, const QString &section, const QString &key, int *sectionEnd) const
{
    // Comment lines (';') and lines starting with '=' count toward the section's end but never
    // match a key. A later header of the same name starts the search again. Example: "[Db]",
    // "host=x", "", "[Other]" gives an end of 2, so a new key goes in at index 2, before the blank
    // line.
    bool inSection = false;
    int end = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.isEmpty())
            end = i + 1;
        if (line.startsWith(QLatin1Char(';')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            if (sectionEnd)
                *sectionEnd = end;
            return i;
        }
    }
    if (sectionEnd)
        *sectionEnd = end;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = load();
    const int i = findKey(lines, section, key, nullptr);
    if (i < 0)
        return def;
    const QString &line = lines.at(i);
    // The value is everything after the first '=', not trimmed: "port = 3306" reads " 3306".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails toInt just as non-numeric text does, so both
    // give def.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(load(), section, key, nullptr) >= 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = load();
    int sectionEnd = -1;
    const int i = findKey(lines, section, key, &sectionEnd);
    const QString entry = key + QLatin1Char('=') + value;
    if (i >= 0) {
        const QString &line = lines.at(i);
        // The key's own spelling and spacing left of '=' are kept; only the value is replaced.
        lines[i] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        // A new section is set off from earlier content by one blank line, unless the file already
        // ends with one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    // The file holds the database password: the new content is owner-only while it is still
    // under its temporary name, so that it is never readable by others under the final one.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, f.errorString()));
    // The resulting permissions are checked as well as the call's result: any bit beyond owner
    // read/write throws.
    if (!f.setPermissions(OwnerOnly) || (f.permissions() & ~OwnerOnly))
        throw FileError(QStringLiteral("Cannot restrict file \"%1\" to its owner. %2").arg(m_path, f.errorString()));
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
    // Until commit the target file keeps its old content; a failed commit leaves it unchanged and
    // throws.
    if (!f.commit())
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, f.errorString()));
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::restrictToOwner(const QString &path)
{
    if (!QFile::setPermissions(path, OwnerOnly))
        throw FileError(QStringLiteral("Cannot restrict file \"%1\" to its owner.").arg(path));
}
