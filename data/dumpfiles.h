#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The program's backup files in a backup folder. Their names follow one pattern: the moment of
// the backup as day-month-year_hour-minute-second, then an ending that says who took it, then
// ".gz" when compressed:
//   25-01-2017_15-13-39tavlora.sql                     on the backup screen
//   25-01-2017_15-13-39_tavlora.sql                    the automatic backup
//   25-01-2017_15-13-39_geriyuklemeoncesi_tavlora.sql  taken just before a restore
struct BackupFile {
    enum class Kind { Screen, Automatic, BeforeRestore };
    QString path;
    QDateTime taken; // from the name
    qint64 size = 0;
    bool compressed = false; // by the file's content
    Kind kind = Kind::Screen;
};

inline const char *const BeforeRestoreEnding = "_geriyuklemeoncesi_tavlora.sql";
inline const char *const CompressedSuffix = ".gz";

// The program's backups in `folder`, newest first. Other files are not listed.
QList<BackupFile> listBackups(const QString &folder);

// Keeps the newest `keep` automatic backups in `folder` and deletes the older ones; 0 keeps all.
// Only files named like an automatic backup are ever deleted. Returns the paths deleted.
QStringList pruneAutomaticBackups(const QString &folder, int keep);

// The moment a backup was taken: from its name when it follows the pattern, else the file's
// modification time.
QDateTime backupMoment(const QString &path);

// True when the file begins with a gzip header.
bool isCompressedFile(const QString &path);
