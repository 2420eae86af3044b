#pragma once

#include <QString>
#include <QWidget>

// Gives a control its name from the screen's design as object name and accessible name, so
// that tests and screen readers find it by that name.
template<typename W> W *adlandir(W *w, const char *name)
{
    const QString n = QLatin1String(name);
    w->setObjectName(n);
    w->setAccessibleName(n);
    return w;
}
