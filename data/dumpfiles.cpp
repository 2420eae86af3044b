/*
 * Finds the program's backups in a folder by matching file names against one pattern, taking the
 * moment, kind and size from each match. scan serves both listing and pruning; only listing opens
 * each file to look for a gzip header, and pruning deletes automatic backups past the newest ones
 * kept.
 */
#include "dumpfiles.h"

#include "dumpgzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace
{

const QRegularExpression &backupName()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d)(_geriyuklemeoncesi_|_|)tavlora\\.sql(\\.gz)?$"));
    return re;
}

QList<BackupFile> scan(const QString &folder)
{
    QList<BackupFile> list;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        const auto m = backupName().match(info.fileName());
        if (!m.hasMatch())
            continue;
        BackupFile f;
        f.path = info.filePath();
        f.taken = QDateTime::fromString(m.captured(1), QStringLiteral("dd-MM-yyyy_HH-mm-ss"));
        // A name such as 31-02-2017_10-00-00 matches the pattern but is no real date; the file's
        // modification time is used then.
        if (!f.taken.isValid())
            f.taken = info.lastModified();
        f.size = info.size();
        f.kind = m.captured(2).isEmpty() ? BackupFile::Kind::Screen
            : m.captured(2) == QLatin1String("_")  ? BackupFile::Kind::Automatic
                                                    : BackupFile::Kind::BeforeRestore;
        list.append(f);
    }
    std::sort(list.begin(), list.end(), [](const BackupFile &a, const BackupFile &b) {
        // Newest first; equal moments fall back to descending path so the order is the same on
        // every call.
        return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
    });
    return list;
}

} // namespace

QDateTime backupMoment(const QString &path)
{
    const QFileInfo info(path);
    const auto m = backupName().match(info.fileName());
    const QDateTime named = m.hasMatch()
        ? QDateTime::fromString(m.captured(1), QStringLiteral("dd-MM-yyyy_HH-mm-ss"))
        : QDateTime();
    return named.isValid() ? named : info.lastModified();
}

bool isCompressedFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && GzipDevice::startsWithGzip(f);
}

QList<BackupFile> listBackups(const QString &folder)
{
    QList<BackupFile> list = scan(folder);
    for (BackupFile &f : list)
        f.compressed = isCompressedFile(f.path);
    return list;
}

QStringList pruneAutomaticBackups(const QString &folder, int keep)
{
    QStringList deleted;
    if (keep <= 0)
        return deleted;
    int kept = 0;
    for (const BackupFile &f : scan(folder)) {
        if (f.kind != BackupFile::Kind::Automatic)
            continue;
        // scan lists newest first, so the first `keep` automatic entries are the ones kept; a file
        // that cannot be removed is left out of the returned list.
        if (kept < keep) {
            ++kept;
            continue;
        }
        if (QFile::remove(f.path))
            deleted << f.path;
    }
    return deleted;
}
