#pragma once

#include "uiservices.h"

class QWidget;

// The real UI services: Qt message boxes and file dialogs, and the report engine's preview and
// designer. Boxes open over the active window.
class QtUiServices : public UiServices
{
public:
    QtUiServices() = default;

    void info(const QString &text) override;
    void message(const QString &text, const QString &caption) override;
    void error(const QString &text) override;
    bool yesNo(const QString &text, const QString &caption) override;
    bool okCancel(const QString &text, const QString &caption) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    void showReport(Report &report) override;
    void designReport(Report &report) override;

private:
    static QWidget *parentWindow();
};
