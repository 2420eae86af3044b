#pragma once

#include "uiservices.h"

class QWidget;

// The real UI services: Qt message boxes and file dialogs, and the report engine's preview and
// designer. Boxes open over the active window.
class QtUiServices : public UiServices
{
public:
    QtUiServices() = default;

    using UiServices::error;
    using UiServices::info;
    using UiServices::message;

    void info(const QString &text, const QString &details) override;
    void message(const QString &text, const QString &caption, const QString &details) override;
    void error(const QString &text, const QString &details) override;
    bool yesNo(const QString &text, const QString &caption) override;
    bool okCancel(const QString &text, const QString &caption) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    void showReport(Report &report) override;
    void designReport(Report &report) override;

private:
    static QWidget *parentWindow();
    // A box with one OK button; details go behind its "show details" button.
    static void box(int icon, const QString &caption, const QString &text, const QString &details);
};
