/*
 * Implements the scripted UI: every box, question, dialog and report call becomes a Shown entry
 * appended to shown and handed to onShown. Questions take their answer from answers and file
 * dialogs from fileNames, and count and texts read the record back by kind.
 */
#include "scriptedui.h"

#include <QTest>

void ScriptedUi::record(const QString &kind, const QString &text, const QString &caption, const QString &details)
{
    Shown s{kind, text, caption, details};
    shown.append(s);
    if (onShown)
        onShown(s);
}

bool ScriptedUi::answer(const QString &kind, const QString &text, const QString &caption)
{
    // The question is recorded before it is answered, so it appears in shown even when no answer
    // was queued.
    record(kind, text, caption);
    if (!answers.isEmpty())
        return answers.dequeue();
    // qFail marks the running test failed without leaving this function, which then answers false.
    QTest::qFail(qPrintable(QStringLiteral("unscripted %1 question: \"%2\" (%3)").arg(kind, text, caption)),
        __FILE__, __LINE__);
    return false;
}

bool ScriptedUi::yesNo(const QString &text, const QString &caption)
{
    return answer(QStringLiteral("yesNo"), text, caption);
}

bool ScriptedUi::okCancel(const QString &text, const QString &caption)
{
    return answer(QStringLiteral("okCancel"), text, caption);
}

// The filter, not the starting folder, is kept as the text.
QString ScriptedUi::openFileName(const QString &caption, const QString &, const QString &filter)
{
    record(QStringLiteral("openFile"), filter, caption);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedUi::folderName(const QString &caption, const QString &dir)
{
    record(QStringLiteral("folder"), dir, caption);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

void ScriptedUi::showReport(Report &report)
{
    record(QStringLiteral("report"), QString(), QString());
    if (onShowReport)
        onShowReport(report);
}

void ScriptedUi::designReport(Report &report)
{
    record(QStringLiteral("design"), QString(), QString());
    if (onDesignReport)
        onDesignReport(report);
}

int ScriptedUi::count(const QString &kind) const
{
    int n = 0;
    // Each matching entry adds one, the bool converting to 1.
    for (const auto &s : shown)
        n += s.kind == kind;
    return n;
}

QStringList ScriptedUi::texts(const QString &kind) const
{
    QStringList out;
    for (const auto &s : shown) {
        // An empty kind returns the texts of all entries.
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    }
    return out;
}
