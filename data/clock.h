#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// "Today" and "now" for the whole program. Tests pin it with setNow() and move it with advance().
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    // Fixes the clock at the given moment; it then advances only through advance().
    static void setNow(const QDateTime &fixed);
    static void advance(qint64 seconds);
    // Back to the system clock.
    static void reset();
};
