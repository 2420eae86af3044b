#pragma once

#include <functional>

// Ending the program: the message loop (and every modal loop inside it) stops after the current
// event and the program terminates. Tests replace the ending with a recorder so that they can
// see that the program would end without ending the test process.
namespace ProgramSonu
{

// Ends the program (or runs the installed replacement).
void bitir();
// Installs a replacement for bitir(); an empty function restores the real ending.
void setBitirici(std::function<void()> fn);

} // namespace ProgramSonu
