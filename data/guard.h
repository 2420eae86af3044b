#pragma once

#include "errors.h"
#include "hatakaydi.h"
#include "uiservices.h"
#include "vthata.h"

#include <exception>
#include <utility>

// Runs one event handler; an exception that escapes it is shown in the general error box and
// the action is abandoned, as a standard error box does. Returns false when it failed.
// A database error reads in Turkish with the server's text behind the details button; every
// error shown is also written to the error log.
template<typename Fn>
bool guarded(Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const DbError &e) {
        const VtHataMetni m = vtHataKaydet(e);
        ui().error(m.baslik, m.ayrinti);
    } catch (const AppError &e) {
        hataKaydet(e.message(), QString());
        ui().error(e.message());
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        hataKaydet(text, QString());
        ui().error(text);
    }
    return false;
}
