#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Microseconds of the system's monotonic clock: the same clock in every process of a run, so a
// desk's "stored" time and the generator's ring time can be subtracted.
qint64 monotonicMicros();

// What the desks of a run said, as the generator collected it.
struct LoadLog {
    struct Taken {
        int id = 0;
        int desk = 0;
        qint64 at = 0;
    };
    QStringList desks; // masa1..masaN
    QStringList deskMarks; // each desk's name in cagrilar.masa
    QHash<QString, QList<qint64>> ringAt; // "desk|number" -> rings not yet reported stored
    QHash<QString, int> rings; // number -> how often it rang
    QHash<int, qint64> ringOfCall; // cagrilar.id -> when its ring was written
    QHash<int, QString> numberOfCall; // cagrilar.id -> its number
    QHash<int, QList<qint64>> storedMs; // desk -> ring to stored, microseconds
    QList<qint64> toDesk, inDesk; // ring to read by the desk, read to stored
    QList<Taken> taken;
    int sent = 0;
    QHash<QString, int> waiting; // number -> the desk it rang on, until one takes it up
    QHash<QString, int> inHand; // number -> the desk handling its call, until done
    QHash<int, QString> takenNumber; // call taken up -> its number
    int repeatsWaiting = 0; // rings of a number then waiting on another desk
    int repeatsInHand = 0; // rings of a number whose call another desk was handling
    int refused = 0; // claims another desk had won
    int errors = 0;
    int undelivered = 0; // rings the desk's box would not take (the desk stopped reading)
    int endedEarly = 0; // desks that ended before the run told them to
    qint64 ringStart = 0, ringEnd = 0;
    // Each desk's servers in the order its connection was on them (a failover adds one).
    QList<QStringList> servers;
    // The hook (a command run once mid-run, e.g. one that kills a database node): when it ran,
    // by the monotonic clock and by the wall clock, and how it ended (-1: did not run or end).
    qint64 hookAt = 0;
    QString hookWall;
    int hookExit = -1;
    // Per desk, from the hook on: rings sent to it, of those stored, calls it took up.
    QHash<int, int> ringsAfterHook, storedAfterHook, takenAfterHook;
};

// The load run: N headless desks, each with a caller-ID box of its own (a pseudo-terminal), rung
// at a fixed rate with a fixed seed; then the report: calls sent, stored, lost, taken up twice,
// the latencies per desk and in all, and the processor time of the server and of the desks.
class LoadRun
{
public:
    struct Options {
        int desks = 5;
        double rate = 10; // calls a second, over all desks
        double seconds = 30;
        quint32 seed = 1;
        int pauseMs = 300; // the scripted operator's typing time before saving or cancelling
        int reactMs = 0; // at most this long before an idle operator turns to a waiting call
        double repeatShare = 0.1; // share of rings from a caller who is waiting on another desk
        int drainSeconds = 20; // at most this long for the desks to take up what waits
        qint64 serverPid = 0; // the server process, for its CPU time (0: not measured)
        QString ini; // velorin.ini with the connection settings
        double hookSeconds = -1; // run hookCommand this long after the first ring (< 0: never)
        QString hookCommand; // a program and its arguments, split as a shell would, run by no shell
    };

    explicit LoadRun(const Options &options);

    // Returns 0 when no call was lost, stored twice or taken up by two desks; 1 when one was; 2
    // when the run could not be made.
    int run();

private:
    Options m_options;
};

// The server's pid from its folder's pid file (tools/db), 0 when there is none.
qint64 serverPidFromFolder(const QString &folder);
