#pragma once

#include "datamodule.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The benchmark program seeds a private database at a chosen scale (default 100,000 customers,
// 1,000,000 calls, 300,000 orders) and times the program's own code paths headless.
//
// A benchmark file adds its figures with
//     static void benchSomething(BenchContext &ctx) { ctx.measure("name", 50, [&] { ... }); }
//     TAVLORA_BENCH("something", benchSomething);
// and runs with `tavlora-bench --only something`.
class BenchContext
{
public:
    struct Scale {
        int customers = 100000;
        int calls = 1000000;
        int orders = 300000;
    };

    // Starts (or reuses) the private server in serverDir, brings its schema up to date and seeds
    // it unless it holds the scale already. The server is stopped at the end unless `keep`.
    BenchContext(const QString &serverDir, const Scale &scale, bool keep = false);
    ~BenchContext();

    // One printed line: its name and text, and the times when it is a timing.
    struct Figure {
        QString name;
        QString text;
        double median = -1;
        double p99 = -1;
    };
    const std::vector<Figure> &figures() const { return m_figures; }

    const Scale &scale() const { return m_scale; }
    // The data module, connected to the seeded database.
    Tdm &dm() { return *m_dm; }
    Tdm::ConnectionSettings settings() const { return m_settings; }
    // A connection of its own to the seeded database (name `bench`).
    QSqlDatabase db();
    // The server's folder (admin socket at <dir>/sock) and port, for peer tools.
    QString serverDir() const { return m_serverDir; }
    int port() const { return m_settings.port; }
    // The command that reproduces the current figures.
    QString command(const QString &only) const;

    // Runs fn `repetitions` times (after one warm-up run unless warmUp is false) and prints
    // one line: median and 99th percentile in milliseconds. Returns the median.
    double measure(const QString &name, int repetitions, const std::function<void()> &fn, bool warmUp = true);
    // The same with `setup` run untimed before each repetition (and before the warm-up).
    double measure(const QString &name, int repetitions, const std::function<void()> &setup,
        const std::function<void()> &fn);
    // Prints a figure measured some other way (a ratio, a memory growth).
    void report(const QString &name, const QString &value);
    // Resident memory of this process in MB.
    static double rssMb();

    // Seeds the tables afresh at the scale (also used to undo changes a benchmark made).
    void seed();

    QString currentBench;

private:
    bool seededAtScale();

    QString m_serverDir;
    Scale m_scale;
    bool m_keep = false;
    std::vector<Figure> m_figures;
    Tdm::ConnectionSettings m_settings;
    std::unique_ptr<Tdm> m_dm;
};

using BenchFn = void (*)(BenchContext &);
struct BenchRegistrar {
    BenchRegistrar(const char *name, BenchFn fn);
};
#define TAVLORA_BENCH(name, fn) static const BenchRegistrar tavlora_bench_##fn(name, fn)
