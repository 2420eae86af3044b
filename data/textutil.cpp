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

QDate kisaTarihCevir(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})\\s*$"));
    const auto m = form.match(text);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
        if (date.isValid())
            return date;
    }
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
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

int gunfarki(const QDate &from, const QDate &to)
{
    if (to > from)
        return int(from.daysTo(to)) + 1;
    if (to == from)
        return 1;
    return 0;
}
