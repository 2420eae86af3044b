#pragma once

#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

class CallDesk;
class Tdm;

// One desk without a window: the same call desk and data layer the program runs, its own data
// folder (call journal, lock, error log), its own database connection and its own caller-ID
// box. A scripted operator takes up every call that rings on an idle desk, takes up the oldest
// waiting call of the pending list whenever idle, and after a pause saves an order for about
// half of the calls and cancels the rest. It reports on standard output, one line an event,
// with the times of the system's monotonic clock in microseconds:
//   ready DESKNAME                  the link and the connection are up
//   stored ID NUMBER MICROS GOT     a ring of this desk's box is in cagrilar as row ID; GOT is
//                                   when the desk read that ring from its box (0: stored later)
//   taken ID NUMBER MICROS          this desk took call ID up (its caller is on the desk)
//   done ID                         call ID is finished (saved or cancelled), the desk is idle
//   refused ID                      another desk had call ID (the claim was refused)
//   server HOST:PORT MICROS         the desk's connection is on this server (at the start, and
//                                   again whenever it moved to another, e.g. after its node died)
//   error TEXT                      something failed; the desk goes on
// The desk ends when its standard input closes, after the call in hand.
class HeadlessDesk : public QObject
{
    Q_OBJECT

public:
    struct Options {
        QString tty; // the caller-ID box's port
        QString folder; // the desk's data folder, with its velorin.ini
        int pauseMs = 300;
        int reactMs = 0; // at most this long before an idle operator notices a waiting call
        quint32 seed = 1;
    };

    explicit HeadlessDesk(const Options &options);
    ~HeadlessDesk() override;

    int run();

private:
    void onPhase(int faz);
    void finishCall(int cagri, bool save);
    void takeUpPending();
    void reportStored();
    void reportServer();
    void fail(const QString &text);

    Options m_options;
    QRandomGenerator m_rng;
    CallDesk *m_desk = nullptr;
    Tdm *m_dm = nullptr;
    QSet<QString> m_reported; // journal keys already reported stored
    int m_lastTaken = 0;
    bool m_inHand = false;
    qint64 m_noticeAt = 0; // when the operator turns to the waiting call (0: not yet seen)
    qint64 m_ringReceived = 0; // while a ring is being handled: when it was read
    QString m_ringNumber;
    QByteArray m_server; // the server last reported
    bool m_save = false; // the call in hand ends with an order
    bool m_stopping = false;
};
