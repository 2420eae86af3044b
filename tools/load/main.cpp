// tavlora-load: many desks on one database, measured.
//
//   tavlora-load run --ini PATH [--desks N] [--rate R] [--seconds T] [--seed S] [--pause-ms P]
//                    [--react-ms M] [--repeat-share F] [--drain-seconds D]
//                    [--server-dir DIR | --server-pid PID] [--hook-at H --hook COMMAND]
//       starts N headless desks, each with a caller-ID box of its own, rings them at R calls a
//       second in all for T seconds, lets them take up what waits (at most D seconds), and
//       reports calls sent, stored, lost, taken up twice, the ring-to-stored and ring-to-taken-up
//       times, and the processor time of the server (its pid from DIR/pid, a tools/db folder)
//       and of the desks. Exit 0 when no call was lost, stored twice or taken up by two desks.
//       P is the operator's typing time; an idle operator turns to a waiting call at once, or
//       after a random 0..M ms (each desk its own) when M is given. COMMAND (a program and its
//       arguments, split as a shell would, run without one) runs once, H seconds after the first
//       ring: a fault to meet mid-run, e.g. "tools/db/tavlora-galera.sh kill DIR 2". The report
//       then says where each desk's connection went and what it did after it; a failed COMMAND
//       fails the run. With several servers in the settings' ip=, desk k's list starts at
//       server k (modulo their number), so the desks are spread over them.
//   tavlora-load desk --tty PORT --dir FOLDER [--pause-ms P] [--react-ms M] [--seed S]
//       one headless desk (started by run), with its settings in FOLDER/velorin.ini.
//
// Everything stays on this machine: the boxes are pseudo-terminals, the server is the one in the
// settings file, and the run stops by itself after T seconds and the drain.
#include "errors.h"
#include "headlessdesk.h"
#include "loadrun.h"

#include <QCoreApplication>
#include <QTextStream>

namespace
{
int usage()
{
    QTextStream(stderr)
        << "usage: tavlora-load run --ini PATH [--desks N] [--rate R] [--seconds T] [--seed S] [--pause-ms "
           "P]\n"
           "                        [--react-ms M] [--repeat-share F] [--drain-seconds D]\n"
           "                        [--server-dir DIR | --server-pid PID] [--hook-at H --hook COMMAND]\n"
           "       tavlora-load desk --tty PORT --dir FOLDER [--pause-ms P] [--react-ms M] [--seed S]\n";
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const auto value = [&](const char *name, const QString &def = QString()) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : def;
    };
    try {
        if (args.first() == QLatin1String("run")) {
            LoadRun::Options o;
            o.ini = value("--ini");
            o.desks = qBound(1, value("--desks", QStringLiteral("5")).toInt(), 200);
            o.rate = qBound(0.1, value("--rate", QStringLiteral("10")).toDouble(), 1000.0);
            o.seconds = qBound(1.0, value("--seconds", QStringLiteral("30")).toDouble(), 3600.0);
            // Bounded in count as in time: the numbers of a run have five digits of their own.
            o.seconds = qMin(o.seconds, 99999.0 / o.rate);
            o.seed = value("--seed", QStringLiteral("1")).toUInt();
            o.pauseMs = qBound(0, value("--pause-ms", QStringLiteral("300")).toInt(), 60000);
            o.reactMs = qBound(0, value("--react-ms", QStringLiteral("0")).toInt(), 60000);
            o.repeatShare = qBound(0.0, value("--repeat-share", QStringLiteral("0.1")).toDouble(), 1.0);
            o.drainSeconds = qBound(1, value("--drain-seconds", QStringLiteral("20")).toInt(), 600);
            o.serverPid = value("--server-pid", QStringLiteral("0")).toLongLong();
            if (!value("--server-dir").isEmpty())
                o.serverPid = serverPidFromFolder(value("--server-dir"));
            o.hookCommand = value("--hook");
            if (!o.hookCommand.isEmpty())
                o.hookSeconds = qBound(0.0, value("--hook-at", QStringLiteral("0")).toDouble(), o.seconds);
            if (o.ini.isEmpty())
                return usage();
            return LoadRun(o).run();
        }
        if (args.first() == QLatin1String("desk")) {
            HeadlessDesk::Options o;
            o.tty = value("--tty");
            o.folder = value("--dir");
            o.pauseMs = qBound(0, value("--pause-ms", QStringLiteral("300")).toInt(), 60000);
            o.seed = value("--seed", QStringLiteral("1")).toUInt();
            o.reactMs = qBound(0, value("--react-ms", QStringLiteral("0")).toInt(), 60000);
            if (o.tty.isEmpty() || o.folder.isEmpty())
                return usage();
            return HeadlessDesk(o).run();
        }
    } catch (const AppError &e) {
        QTextStream(stderr) << "tavlora-load: " << e.message() << '\n';
        return 2;
    }
    return usage();
}
