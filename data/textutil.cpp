/*
 * Reads and writes dates and times in the program's day.month.year form, and gives the program and
 * data folders. Each folder is taken from a value set at start when there is one, otherwise from
 * the environment or the executable's place.
 */
#include "textutil.h"

#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {
QString g_programFolder;
}

QString TarihSet(const QDate &date)
{
    // Month and day are not padded with zeros: 5 March 2026 gives "2026-3-5".
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString kisaTarih(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString uzunSaat(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QDate tarihOku(const QString &text, bool fullYear)
{
    // The second separator must match the first, so "1.2.26" is read and "1.2/26" is not; the
    // digits-only form takes "010226" or "01022026".
    static const QRegularExpression separated(
        QStringLiteral("^\\s*(\\d{1,2})([./])(\\d{1,2})\\2(\\d{4}|\\d{2})\\s*$"));
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{4}|\\d{2})\\s*$"));
    QString day, month, year;
    if (const auto m = separated.match(text); m.hasMatch()) {
        day = m.captured(1);
        month = m.captured(3);
        year = m.captured(4);
    } else if (const auto d = digits.match(text); d.hasMatch()) {
        day = d.captured(1);
        month = d.captured(2);
        year = d.captured(3);
    } else {
        return {};
    }
    if (fullYear && year.size() != 4)
        return {};
    int y = year.toInt();
    if (year.size() == 2)
        y += y < 50 ? 2000 : 1900;
    // An impossible day such as 31.02 gives an invalid QDate, which callers test with isValid.
    return QDate(y, month.toInt(), day.toInt());
}

QString tarihHatasi(const QString &text)
{
    const QString form = QStringLiteral("Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).");
    if (text.trimmed().isEmpty())
        return QStringLiteral("Tarih yazılmamış. ") + form;
    return QStringLiteral("\u201C%1\u201D geçerli bir tarih değil. ").arg(text.trimmed()) + form;
}

QDate kisaTarihCevir(const QString &text)
{
    const QDate date = tarihOku(text);
    if (!date.isValid())
        throw ConvertError(tarihHatasi(text));
    return date;
}

QString programklasoru()
{
    QString folder = g_programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void setProgramKlasoru(const QString &folder)
{
    g_programFolder = folder;
}

namespace
{
QString g_dataFolder;
}

QString veriklasoru()
{
    QString folder = g_dataFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("TAVLORA_DATA_DIR");
    if (folder.isEmpty()) {
        const QString base = qEnvironmentVariable("XDG_DATA_HOME");
        folder = (base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : base)
            + QStringLiteral("/tavlora");
    }
    // The folder is created when it is missing, so callers can write to it at once.
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

void setVeriKlasoru(const QString &folder)
{
    g_dataFolder = folder;
}

int gunfarki(const QDate &from, const QDate &to)
{
    // Both ends are counted: 1 to 3 March gives 3, and a `to` before `from` gives 0.
    if (to > from)
        return int(from.daysTo(to)) + 1;
    if (to == from)
        return 1;
    return 0;
}
