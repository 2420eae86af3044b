/*
 * A process-wide clock: while g_fixed is valid it is returned instead of the system time, and
 * advance() moves only a fixed clock.
 */
#include "clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime &fixed)
{
    g_fixed = fixed;
}

void Clock::advance(qint64 seconds)
{
    if (g_fixed.isValid())
        g_fixed = g_fixed.addSecs(seconds);
}

void Clock::reset()
{
    g_fixed = QDateTime();
}
