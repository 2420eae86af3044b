#pragma once

#include "uiservices.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>

#include <functional>

// The UI services that tests install: every box, question and dialog is recorded, questions
// and dialogs are answered from queues, and nothing ever blocks on a modal window.
class ScriptedUi : public UiServices
{
public:
    struct Shown {
        QString kind; // "info", "message", "error", "yesNo", "okCancel", "openFile", "folder", "report", "design"
        QString text;
        QString caption;
        QString details; // what an info, message or error box keeps behind its details button
    };

    ScriptedUi() { UiServices::install(this); }
    ~ScriptedUi() override { UiServices::install(nullptr); }

    using UiServices::error;
    using UiServices::info;
    using UiServices::message;

    void info(const QString &text, const QString &details) override
    {
        record(QStringLiteral("info"), text, applicationTitle(), details);
    }
    void message(const QString &text, const QString &caption, const QString &details) override
    {
        record(QStringLiteral("message"), text, caption, details);
    }
    void error(const QString &text, const QString &details) override
    {
        record(QStringLiteral("error"), text, applicationTitle(), details);
    }
    bool yesNo(const QString &text, const QString &caption) override;
    bool okCancel(const QString &text, const QString &caption) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    void showReport(Report &report) override;
    void designReport(Report &report) override;

    // Answers for the next questions, in order: every question a test lets the program ask
    // needs one here (answers.enqueue(true) for Yes/OK). A question with no answer left fails
    // the running test and is answered No/Cancel, the choice that changes nothing.
    // File and folder dialogs answer from fileNames (default: cancelled).
    QQueue<bool> answers;
    QQueue<QString> fileNames;
    // Called for every report preview or designer, e.g. to render the report to PDF.
    std::function<void(Report &)> onShowReport;
    std::function<void(Report &)> onDesignReport;
    // Called after each recorded box (e.g. to check the state of the program at that moment).
    std::function<void(const Shown &)> onShown;

    QList<Shown> shown;
    void clear() { shown.clear(); }
    int count(const QString &kind) const;
    QStringList texts(const QString &kind = QString()) const;
    // The last recorded item; an empty one when nothing was shown.
    Shown last() const { return shown.isEmpty() ? Shown() : shown.last(); }

private:
    bool answer(const QString &kind, const QString &text, const QString &caption);
    void record(const QString &kind, const QString &text, const QString &caption, const QString &details = QString());
};
