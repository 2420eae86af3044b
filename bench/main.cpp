// tavlora-bench: seeds a private database and prints one line per figure.
//   tavlora-bench [--scale CUSTOMERS,CALLS,ORDERS] [--only NAME[,NAME...]] [--dir SERVERDIR] [--list]
#include "bench.h"

#include "errors.h"
#include "uiservices.h"

#include <QApplication>
#include <QDir>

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
    BenchContext::Scale scale;
    QStringList only;
    QString dir = QDir::currentPath() + QStringLiteral("/benchdb");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--scale") && i + 1 < args.size()) {
            const QStringList parts = args.at(++i).split(QLatin1Char(','));
            if (parts.size() == 3) {
                scale.customers = parts.at(0).toInt();
                scale.calls = parts.at(1).toInt();
                scale.orders = parts.at(2).toInt();
            }
        } else if (a == QLatin1String("--only") && i + 1 < args.size()) {
            only = args.at(++i).split(QLatin1Char(','));
        } else if (a == QLatin1String("--dir") && i + 1 < args.size()) {
            dir = args.at(++i);
        } else if (a == QLatin1String("--list")) {
            for (const auto &entry : registry())
                std::printf("%s\n", entry.first.toUtf8().constData());
            return 0;
        } else {
            std::fprintf(stderr, "usage: tavlora-bench [--scale C,CALLS,O] [--only NAME,...] [--dir SERVERDIR] [--list]\n");
            return 2;
        }
    }
    try {
        BenchContext ctx(dir, scale);
        for (const auto &entry : registry()) {
            if (!only.isEmpty() && !only.contains(entry.first))
                continue;
            ctx.currentBench = entry.first;
            entry.second(ctx);
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "tavlora-bench: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
