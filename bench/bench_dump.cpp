// Backup and restore against the standard tools, alternating in one run: our backup against
// mariadb-dump --single-transaction, our restore of our file against the mariadb client
// restoring mariadb-dump's file. Prints the medians of 3 rounds, the ratios (ours / theirs),
// the file sizes plain and compressed, and the peak memory.
#include "bench.h"
#include "dump.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace
{

const QString RestoreDb = QStringLiteral("tavlora_bench_restore");

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void runTool(const QString &program, const QStringList &args, const QString &in, const QString &out,
    bool errorsAllowed = false)
{
    QProcess p;
    if (!in.isEmpty())
        p.setStandardInputFile(in);
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit
        || (p.exitCode() != 0 && !errorsAllowed))
        throw AppError(
            program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
}

QStringList tcpArgs(const BenchContext &ctx)
{
    const auto s = ctx.settings();
    return { QStringLiteral("--no-defaults"), QStringLiteral("--host=") + s.host,
        QStringLiteral("--port=%1").arg(s.port), QStringLiteral("--user=") + s.user,
        QStringLiteral("--password=") + s.password };
}

void admin(const BenchContext &ctx, const QString &sql)
{
    runTool(QStringLiteral("mariadb"),
        { QStringLiteral("--no-defaults"),
            QStringLiteral("--socket=") + ctx.serverDir() + QStringLiteral("/sock"), QStringLiteral("-uroot"),
            QStringLiteral("-e"), sql },
        QString(), QString());
}

void freshRestoreDb(const BenchContext &ctx)
{
    const QString user = ctx.settings().user;
    admin(ctx,
        QStringLiteral("drop database if exists %1; create database %1 character set utf8mb4 collate "
                       "utf8mb4_turkish_ci; grant all on %1.* to '%2'@'127.0.0.1'; grant all on %1.* to "
                       "'%2'@'localhost';")
            .arg(RestoreDb, user));
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double timed(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

void benchDump(BenchContext &ctx)
{
    // Restores are timed at the default scale only: at ten times the rows each one takes
    // minutes (about 20 s at a million calls), and the eight of them would hold the machine
    // for half an hour or more.
    const bool restores = ctx.scale().calls <= 2000000;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.sql"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.sql"));
    auto restoreSettings = ctx.settings();
    restoreSettings.database = RestoreDb;
    const int rounds = 3;

    // Backups first, then restores: a restore fills the server's buffer pool with its own
    // pages, and the backup that followed it read the source from disk and left it warm for
    // the next tool. Each round swaps which tool goes first; round 0 warms the caches.
    const auto alternate = [&](const std::function<double()> &a, const std::function<double()> &b,
                               QList<double> &as, QList<double> &bs) {
        for (int i = 0; i <= rounds; ++i) {
            double x = 0, y = 0;
            if (i % 2 == 0) {
                x = a();
                y = b();
            } else {
                y = b();
                x = a();
            }
            if (i == 0)
                continue;
            as << x;
            bs << y;
        }
    };
    QList<double> backupOurs, backupTheirs, restoreOurs, restoreTheirs;
    alternate([&] { return timed([&] { MyDump(ctx.settings()).backupToFile(ours); }); },
        [&] {
            return timed([&] {
                runTool(QStringLiteral("mariadb-dump"),
                    tcpArgs(ctx) + QStringList { QStringLiteral("--single-transaction"), ctx.settings().database },
                    QString(), theirs);
            });
        },
        backupOurs, backupTheirs);
    if (restores)
        alternate(
        [&] {
            freshRestoreDb(ctx);
            return timed([&] { MyDump(restoreSettings).restoreFromFile(ours); });
        },
        [&] {
            freshRestoreDb(ctx);
            return timed([&] {
                // --force: the file's views carry DEFINER clauses that the application
                // account may not set; the data is what is timed.
                runTool(QStringLiteral("mariadb"),
                    tcpArgs(ctx) + QStringList { QStringLiteral("--force"), RestoreDb }, theirs, QString(), true);
            });
        },
        restoreOurs, restoreTheirs);
    admin(ctx, QStringLiteral("drop database if exists ") + RestoreDb);

    // Compressed: ours with --gzip against mariadb-dump | gzip (default level both).
    const QString oursGz = dir.filePath(QStringLiteral("ours.sql.gz"));
    const QString theirsGz = dir.filePath(QStringLiteral("theirs.sql.gz"));
    const double gzOurs = timed([&] { MyDump(ctx.settings()).backupToFile(oursGz, true); });
    const double gzTheirs = timed([&] {
        runTool(QStringLiteral("mariadb-dump"),
            tcpArgs(ctx) + QStringList { QStringLiteral("--single-transaction"), ctx.settings().database },
            QString(), theirs);
        runTool(QStringLiteral("gzip"), { QStringLiteral("-c") }, theirs, theirsGz);
    });

    const auto ms = [](double v) { return QStringLiteral("%1 ms").arg(v, 0, 'f', 0); };
    ctx.report(QStringLiteral("dump.backup.ours (median of %1)").arg(rounds), ms(median(backupOurs)));
    ctx.report(
        QStringLiteral("dump.backup.mariadb-dump (median of %1)").arg(rounds), ms(median(backupTheirs)));
    ctx.report(QStringLiteral("dump.backup.ratio"),
        QString::number(median(backupOurs) / median(backupTheirs), 'f', 2));
    if (restores) {
        ctx.report(QStringLiteral("dump.restore.ours (median of %1)").arg(rounds), ms(median(restoreOurs)));
        ctx.report(
            QStringLiteral("dump.restore.mariadb (median of %1)").arg(rounds), ms(median(restoreTheirs)));
        ctx.report(QStringLiteral("dump.restore.ratio"),
            QString::number(median(restoreOurs) / median(restoreTheirs), 'f', 2));
    } else {
        ctx.report(QStringLiteral("dump.restore"), QStringLiteral("not run above 2M calls"));
    }
    const auto mb = [](const QString &file) { return QString::number(double(QFileInfo(file).size()) / (1024 * 1024), 'f', 1); };
    ctx.report(QStringLiteral("dump.file.size ours / mariadb-dump"),
        QStringLiteral("%1 MB / %2 MB").arg(mb(ours), mb(theirs)));
    ctx.report(QStringLiteral("dump.gzip.size ours --gzip / mariadb-dump | gzip"),
        QStringLiteral("%1 MB / %2 MB").arg(mb(oursGz), mb(theirsGz)));
    ctx.report(QStringLiteral("dump.gzip.time ours --gzip / mariadb-dump then gzip"), QStringLiteral("%1 / %2").arg(ms(gzOurs), ms(gzTheirs)));
    // Peak resident memory of this process over the whole group: backups and restores stream.
    ctx.report(QStringLiteral("dump.memory peak RSS"), QStringLiteral("%1 MB").arg(peakRssMb(), 0, 'f', 0));
}

} // namespace

TAVLORA_BENCH("dump", benchDump);
