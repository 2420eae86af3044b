#pragma once

#include "datamodule.h"

#include <QSqlDatabase>
#include <QString>

class QTextStream;
struct LoadLog;

// Processor time, in seconds: the server's (from /proc, -1 when unknown), this generator's and
// its desks' (those ended and waited for).
struct CpuTimes {
    double server = -1;
    double self = 0;
    double desks = 0;

    static CpuTimes now(qint64 serverPid);
    CpuTimes operator-(const CpuTimes &o) const
    {
        return { server >= 0 && o.server >= 0 ? server - o.server : -1, self - o.self, desks - o.desks };
    }
};

// The run's truth, read from the database on a connection of its own: every ring has exactly one
// row in cagrilar, no call was taken up by two desks or got two orders, and each answered call
// carries the claim of the desk that took it up.
class LoadCheck
{
public:
    explicit LoadCheck(const Tdm::ConnectionSettings &settings);
    ~LoadCheck();

    // The newest call's key before the run (its rows come after it).
    int lastCallId();
    // Every ring of the run is stored and none waits any longer.
    bool settled(const QString &prefix, int firstId, int sent);
    // Prints the report; 0 when nothing was lost, stored twice or taken up twice, else 1.
    int report(QTextStream &out, const LoadLog &log, const QString &prefix, int firstId, const CpuTimes &cpu);

private:
    // The check's connection; when its server went away (a cluster node killed by the run), it
    // is opened again on the next server of the list.
    QSqlDatabase link();

    Tdm::ConnectionSettings m_settings;
    QSqlDatabase m_db;
};
