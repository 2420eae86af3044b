// tavlora-bench: seeds private databases and prints one line per figure, at two scales (100k
// customers, 1M calls, 300k orders; and ten times that) followed by a table of both side by side,
// or at the one scale given.
//   tavlora-bench [--scale CUSTOMERS,CALLS,ORDERS] [--only NAME[,NAME...]] [--dir BASEDIR] [--keep] [--list]
// Each scale has a server of its own in BASEDIR/<calls> (default ./benchdb), seeded once and
// reused; it is stopped when the run ends unless --keep.
#include "bench.h"
#include "summary.h"

#include "errors.h"
#include "uiservices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {
std::map<QString, BenchFn> &registry()
{
    static std::map<QString, BenchFn> r;
    return r;
}
} // namespace

BenchRegistrar::BenchRegistrar(const char *name, BenchFn fn)
{
    registry()[QString::fromUtf8(name)] = fn;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The desks of a run keep their call journals in a folder of the run's own, never in the
    // folder of a program running on this machine.
    QTemporaryDir veri;
    if (qEnvironmentVariableIsEmpty("TAVLORA_DATA_DIR") && veri.isValid())
        qputenv("TAVLORA_DATA_DIR", veri.path().toLocal8Bit());
    std::vector<BenchContext::Scale> scales{ { 100000, 1000000, 300000 }, { 1000000, 10000000, 3000000 } };
    bool keep = false;
    QStringList only;
    QString dir = QDir::currentPath() + QStringLiteral("/benchdb");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--scale") && i + 1 < args.size()) {
            const QStringList parts = args.at(++i).split(QLatin1Char(','));
            if (parts.size() == 3)
                scales = { { parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt() } };
        } else if (a == QLatin1String("--only") && i + 1 < args.size()) {
            only = args.at(++i).split(QLatin1Char(','));
        } else if (a == QLatin1String("--dir") && i + 1 < args.size()) {
            dir = args.at(++i);
        } else if (a == QLatin1String("--keep")) {
            keep = true;
        } else if (a == QLatin1String("--list")) {
            for (const auto &entry : registry())
                std::printf("%s\n", entry.first.toUtf8().constData());
            return 0;
        } else {
            std::fprintf(stderr, "usage: tavlora-bench [--scale C,CALLS,O] [--only NAME,...] [--dir BASEDIR] [--keep] [--list]\n");
            return 2;
        }
    }
    const auto scaleName = [](const BenchContext::Scale &s) {
        return s.calls % 1000000 == 0 ? QStringLiteral("%1M calls").arg(s.calls / 1000000)
                                      : QStringLiteral("%1 calls").arg(s.calls);
    };
    std::vector<std::vector<BenchContext::Figure>> results;
    try {
        for (const BenchContext::Scale &scale : scales) {
            std::printf("== %d customers, %d calls, %d orders\n", scale.customers, scale.calls, scale.orders);
            std::fflush(stdout);
            BenchContext ctx(dir + QLatin1Char('/') + QString::number(scale.calls), scale, keep);
            for (const auto &entry : registry()) {
                if (!only.isEmpty() && !only.contains(entry.first))
                    continue;
                ctx.currentBench = entry.first;
                entry.second(ctx);
            }
            results.push_back(ctx.figures());
        }
        if (results.size() == 2)
            printSummary(scaleName(scales[0]), results[0], scaleName(scales[1]), results[1]);
    } catch (const AppError &e) {
        std::fprintf(stderr, "tavlora-bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
