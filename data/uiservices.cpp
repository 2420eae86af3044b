/*
 * Keeps the one UiServices implementation in use behind a file-scope pointer that starts at a
 * console fallback, so instance() returns an object even before install() runs. The fallback
 * prints each box to stderr, answers both questions with false, returns an empty text from both
 * dialogs and does nothing for reports. install() swaps the pointer, and passing null puts the
 * fallback back.
 */
#include "uiservices.h"

#include <cstdio>

namespace {

// Until a real implementation is installed (command-line tools), messages go to stderr.
class ConsoleUi : public UiServices
{
public:
    using UiServices::error;
    using UiServices::info;
    using UiServices::message;

    void info(const QString &text, const QString &details) override { print(text, details); }
    void message(const QString &text, const QString &caption, const QString &details) override
    {
        print(caption + QStringLiteral(": ") + text, details);
    }
    void error(const QString &text, const QString &details) override { print(text, details); }
    // A question is printed like a captioned message and answered No, so a caller that goes ahead
    // only on true stops.
    bool yesNo(const QString &text, const QString &caption) override
    {
        message(text, caption);
        return false;
    }
    bool okCancel(const QString &text, const QString &caption) override
    {
        message(text, caption);
        return false;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void showReport(Report &) override {}
    void designReport(Report &) override {}

private:
    static void print(const QString &text, const QString &details = QString())
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        if (!details.isEmpty())
            std::fprintf(stderr, "  %s\n", details.toUtf8().constData());
    }
};

ConsoleUi g_console;
// install() only stores the caller's pointer, so an installed object must outlive every use
// through instance().
UiServices *g_current = &g_console;

} // namespace

UiServices::~UiServices() = default;

UiServices &UiServices::instance()
{
    return *g_current;
}

void UiServices::install(UiServices *services)
{
    g_current = services ? services : &g_console;
}

QString UiServices::applicationTitle()
{
    return QStringLiteral("Velorin - Tavlora 1.0");
}
