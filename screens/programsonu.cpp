#include "programsonu.h"

#include <QCoreApplication>

namespace
{
std::function<void()> g_bitirici;
}

namespace ProgramSonu
{

void bitir()
{
    if (g_bitirici) {
        g_bitirici();
        return;
    }
    // exit() leaves every event loop of the thread, the modal ones included.
    QCoreApplication::exit(0);
}

void setBitirici(std::function<void()> fn)
{
    g_bitirici = std::move(fn);
}

} // namespace ProgramSonu
