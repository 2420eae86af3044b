/*
 * Resolves paths into the shared corpus under TAVLORA_SHARED_DIR and tells tests whether a missing
 * corpus skips or fails them.
 */
#include "shareddata.h"

#include <QDir>
#include <QFileInfo>

namespace SharedData {

QString path(const QString &relative)
{
    const QString root = qEnvironmentVariable("TAVLORA_SHARED_DIR") + QStringLiteral("/testdata");
    return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
}

bool exists(const QString &relative)
{
    // An unset variable counts as missing, even though path() would then point at /testdata from
    // the filesystem root.
    return !qEnvironmentVariableIsEmpty("TAVLORA_SHARED_DIR") && QFileInfo::exists(path(relative));
}

bool required()
{
    const QString v = qEnvironmentVariable("TAVLORA_REQUIRE_SHARED");
    // Any value other than empty or "0" makes the corpora required.
    return !v.isEmpty() && v != QLatin1String("0");
}

QString missingText(const QString &relative)
{
    QString text = QStringLiteral("shared test data not found at %1; ").arg(QDir::cleanPath(path(relative)));
    text += required() ? QStringLiteral("TAVLORA_REQUIRE_SHARED is set, so these cases fail")
                       : QStringLiteral("these cases are skipped");
    return text;
}

} // namespace SharedData
