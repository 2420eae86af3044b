#pragma once

#include "errors.h"
#include "uiservices.h"

#include <exception>
#include <utility>

// Runs one event handler; an exception that escapes it is shown in the general error box and
// the action is abandoned, as a standard error box does. Returns false when it failed.
template<typename Fn>
bool guarded(Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const AppError &e) {
        ui().error(e.message());
    } catch (const std::exception &e) {
        ui().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
