#pragma once

#include <QString>

class Report;

// Every message box, question, file or folder dialog, report preview and report designer
// goes through this one interface. The program installs the Qt implementation
// (widgets/qtuiservices.h); tests install a scripted one that records and answers from a queue.
class UiServices
{
public:
    virtual ~UiServices();

    // The three boxes below may carry details: a text the box keeps behind a button (the
    // server's own words for a database error, see vthata.h), never in its headline. An empty
    // text means no details.

    // Plain information box: the text alone, the application title as caption, one OK button.
    virtual void info(const QString &text, const QString &details) = 0;
    void info(const QString &text) { info(text, QString()); }
    // Message box with a caption of its own and one OK button ("Hata !", "Hata", "Giriş Hatası").
    virtual void message(const QString &text, const QString &caption, const QString &details) = 0;
    void message(const QString &text, const QString &caption) { message(text, caption, QString()); }
    // The general error box for an error that no handler catches.
    virtual void error(const QString &text, const QString &details) = 0;
    void error(const QString &text) { error(text, QString()); }
    // Yes/No question; true for Yes.
    virtual bool yesNo(const QString &text, const QString &caption) = 0;
    // OK/Cancel confirmation; true for OK.
    virtual bool okCancel(const QString &text, const QString &caption) = 0;
    // Open-file dialog; an empty text when cancelled. filter is in Qt's form ("Name (*.sql)").
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    // Folder browser; an empty text when cancelled.
    virtual QString folderName(const QString &caption, const QString &dir) = 0;
    // Modal report preview and modal report designer (filled in by the report engine).
    virtual void showReport(Report &report) = 0;
    virtual void designReport(Report &report) = 0;

    static UiServices &instance();
    // Installs the implementation in use; the caller keeps ownership.
    static void install(UiServices *services);

    static QString applicationTitle();
};

inline UiServices &ui()
{
    return UiServices::instance();
}
