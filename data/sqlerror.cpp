/*
 * Turns a QSqlError into the program's error text and into DbError; redecode repairs server
 * messages whose UTF-8 bytes were read as Latin-1.
 */
#include "sqlerror.h"

#include "datamodule.h"
#include "errors.h"
#include "vthata.h"

#include <QStringDecoder>

namespace
{

QString redecode(const QString &text)
{
    bool high = false;
    for (const QChar c : text) {
        // A character above 0xFF cannot come from Latin-1 decoding, so the text is already right.
        if (c.unicode() > 0xFF)
            return text;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text.toLatin1());
    // Invalid UTF-8 means the text really was Latin-1, so it is kept as it came.
    return utf8.hasError() ? text : decoded;
}

} // namespace

QString serverText(const QSqlError &error)
{
    const QString database = redecode(error.databaseText());
    const QString driver = error.driverText();
    if (database.isEmpty())
        return driver.isEmpty() ? QStringLiteral("SQL error") : driver;
    return driver.isEmpty() ? database : database + QLatin1Char(' ') + driver;
}

void sorguHatasi(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    if (baglantiHatasi(code) && Tdm::instance())
        Tdm::instance()->dropConnection();
    throw DbError(serverText(error), code);
}
