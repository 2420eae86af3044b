/*
 * Locates the report files for the report tests and reads them. Shipped reports come from the
 * source directory named by an environment variable, shared ones from SharedData, and pdfText
 * turns a PDF into text by running pdftotext.
 */
#include "reports_helper.h"

#include "shareddata.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace ReportsTest
{

QString shippedDir()
{
    // If the variable is unset, the result is just /raporlar.
    return qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar");
}

QString sharedFr3Dir()
{
    return SharedData::path(QStringLiteral("fr3"));
}

QStringList sharedFr3Files()
{
    QStringList out;
    const QDir dir(sharedFr3Dir());
    // Files only, sorted by name, returned as full paths.
    for (const QString &f : dir.entryList({ QStringLiteral("*.fr3") }, QDir::Files, QDir::Name))
        out.append(dir.filePath(f));
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
            QStringLiteral("-") });
    // Waits up to 60 s. On failure it returns a marker string holding stderr, which text checks
    // will not match.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace ReportsTest
