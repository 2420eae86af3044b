#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A control of a window found by its object name, as tests, benchmarks and scripts find them.
// A missing control is a broken window: the program stops with the name rather than go on with
// a null pointer.
template<typename T> T *kontrol(const QObject &pencere, const char *ad)
{
    T *c = pencere.findChild<T *>(QLatin1String(ad));
    if (!c) {
        std::fprintf(stderr, "%s has no control %s\n", qPrintable(pencere.objectName()), ad);
        std::abort();
    }
    return c;
}
