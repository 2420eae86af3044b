#pragma once

#include "testdb.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Tdm;
class Tanaekranform;
class ScriptedUi;

// A pseudo-terminal standing in for the caller-ID box: the program opens the slave side as
// its serial port; the test writes frames into the master side.
class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    QString path() const { return m_path; }
    // Writes every byte; while the terminal is full the event loop runs, so the program reads.
    void write(const QByteArray &bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// A frame in the box's format: "L" + line, eleven characters, the number, a carriage return.
QByteArray cerceve(const QByteArray &hat, const QByteArray &numara);

// What a flow test needs: a fresh database, the data module, scripted boxes, a fixed clock and
// a program folder of its own with the receipt template and a settings file.
class CallidOrtam
{
public:
    explicit CallidOrtam(const QString &db);
    ~CallidOrtam();

    // Empty tables, closed datasets, no recorded boxes; then a new main screen, shown (its start
    // sequence run) with "cihaz" naming the pty, so its port is open.
    std::unique_ptr<Tanaekranform> anaekran(Pty &pty);
    // The same, as the login builds it: with the product field on the order sheet, and in front.
    std::unique_ptr<Tanaekranform> masa(Pty &pty);
    // velorin.ini with the given device and no backup due.
    void ayarYaz(const QString &cihaz);
    // Empty tables, closed datasets, no recorded boxes.
    void sifirla();
    // A connection of the test's own, for checking and preparing rows.
    QSqlDatabase db() { return TestDb::open(m_db); }
    // The first column of the first row of `sql` on that connection; invalid when there is none.
    QVariant deger(const QString &sql);
    // Writes a ring into the box and waits until its call is stored; false when it is not.
    bool zil(Pty &pty, const QByteArray &numara, const QByteArray &hat = "1");

    QString klasor() const { return m_klasor.path() + QLatin1Char('/'); }
    Tdm &dm() { return *m_dm; }
    ScriptedUi &ui() { return *m_ui; }

private:
    QString m_db;
    QTemporaryDir m_klasor;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Tdm> m_dm;
};

class QWidget;
// Types text key by key, Turkish letters included (QTest::keyClicks knows only ASCII).
void yaz(QWidget *widget, const QString &text);
