#pragma once

#include "testdb.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Report;
class ScriptedUi;
class Tanaekranform;
class Tdm;

// What a record screen suite needs: a database of its own, the data module, scripted boxes, a
// fixed clock, and a program folder with the shipped report templates and a settings file under
// which no automatic backup is due and no caller-ID device is named.
class KayitEkraniOrtami
{
public:
    explicit KayitEkraniOrtami(const QString &db);
    ~KayitEkraniOrtami();

    // Empty tables, closed datasets, no recorded boxes.
    void sifirla();
    // A real main screen, shown (its start sequence run); the boxes of its start are cleared.
    std::unique_ptr<Tanaekranform> anaekran();

    QSqlDatabase db() { return TestDb::open(m_db); }
    QString klasor() const { return m_klasor.path() + QLatin1Char('/'); }
    Tdm &dm() { return *m_dm; }
    ScriptedUi &ui() { return *m_ui; }

    // Renders the report to a PDF file and gives back its text (pdftotext -layout).
    QString pdfMetni(Report &report);

    // Types text into a control key by key, Turkish letters included (QTest::keyClicks takes
    // Latin-1 only).
    static void yaz(QWidget *w, const QString &text);

    // Runs fn once the window of the given class is the active modal window (opened by an exec()
    // that the test is about to start); fn should close it.
    static void modalGelince(const char *sinif, std::function<void(QWidget *)> fn);

private:
    QString m_db;
    QTemporaryDir m_klasor;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Tdm> m_dm;
    int m_pdf = 0;
};
