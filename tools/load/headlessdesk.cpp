#include "headlessdesk.h"

#include "cagrigunlugu.h"
#include "calldesk.h"
#include "calleridlink.h"
#include "datamodule.h"
#include "errors.h"
#include "inifile.h"
#include "loadrun.h"
#include "textutil.h"
#include "uiservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace
{
// A desk has no one to read its boxes: every message goes to standard error, every question
// gets the safe answer.
class LogUi : public UiServices
{
public:
    void info(const QString &text, const QString &) override { log(text); }
    void message(const QString &text, const QString &, const QString &) override { log(text); }
    void error(const QString &text, const QString &details) override
    {
        log(text + QLatin1Char(' ') + details);
    }
    bool yesNo(const QString &text, const QString &) override
    {
        log(text);
        return false;
    }
    bool okCancel(const QString &text, const QString &) override
    {
        log(text);
        return false;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    void showReport(Report &) override { }
    void designReport(Report &) override { }

private:
    static void log(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray line(const char *what, int id, const QString &numara)
{
    return QByteArray(what) + ' ' + QByteArray::number(id) + ' ' + numara.toLatin1() + ' '
        + QByteArray::number(monotonicMicros());
}
} // namespace

HeadlessDesk::HeadlessDesk(const Options &options)
    : m_options(options)
    , m_rng(options.seed)
{
}

HeadlessDesk::~HeadlessDesk() = default;

void HeadlessDesk::fail(const QString &text)
{
    say("error " + text.simplified().toUtf8());
}

int HeadlessDesk::run()
{
    // The folder holds this desk's journal and its lock, its error log and its settings.
    setVeriKlasoru(m_options.folder);
    LogUi ui;
    UiServices::install(&ui);
    Tdm dm;
    dm.setConnectionSettings(
        Tdm::readConnectionSettings(IniFile(QDir(m_options.folder).filePath(QStringLiteral("velorin.ini")))));
    try {
        dm.connection();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_options.folder), qPrintable(e.message()));
        return 2;
    }
    CallerIdLink link;
    CallDesk desk(dm);
    m_desk = &desk;
    m_dm = &dm;

    // Rows of this desk's rings are in the database once the pending list is read after them.
    connect(&desk, &CallDesk::bekleyenlerYenilendi, this, [this] { reportStored(); });
    connect(&desk, &CallDesk::fazDegisti, this, [this](CallDesk::Faz faz) { onPhase(int(faz)); });
    connect(&link, &CallerIdLink::ring, this, [this](const CallerIdFrame &frame) {
        // When the desk got the ring: the rest of its way to the database is the desk's own work.
        m_ringReceived = monotonicMicros();
        m_ringNumber = frame.numara;
        try {
            m_desk->zil(frame);
        } catch (const AppError &e) {
            fail(e.message());
        }
        reportStored();
        m_ringReceived = 0;
    });
    try {
        desk.basla();
        link.open(m_options.tty);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_options.folder), qPrintable(e.message()));
        return 2;
    }

    // The run ends when the generator closes this desk's input; the call in hand is finished
    // first.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    connect(&input, &QSocketNotifier::activated, this, [this, &input] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) {
            input.setEnabled(false);
            m_stopping = true;
            if (!m_desk->islemde())
                QCoreApplication::quit();
        }
    });
    // An idle operator looks at the pending list (which the desk keeps current) now and then.
    QTimer idle;
    connect(&idle, &QTimer::timeout, this, [this] {
        reportServer();
        takeUpPending();
    });
    idle.start(100);

    say("ready " + desk.masa().toUtf8());
    reportServer();
    const int rc = QCoreApplication::exec();
    UiServices::install(nullptr);
    m_desk = nullptr;
    return rc;
}

void HeadlessDesk::reportStored()
{
    if (!m_desk)
        return;
    for (const CagriGunlugu::Kayit &k : m_desk->gunluk().kayitlar()) {
        if (k.id > 0 && !m_reported.contains(k.kimlik)) {
            m_reported.insert(k.kimlik);
            const bool thisRing = m_ringReceived > 0 && k.numara == m_ringNumber;
            say(line("stored", k.id, k.numara) + ' ' + QByteArray::number(thisRing ? m_ringReceived : 0));
        }
    }
}

void HeadlessDesk::reportServer()
{
    // The server this desk's connection is on now; a desk whose server died names the next one
    // as soon as it has connected again.
    if (!m_dm || !m_dm->isConnected())
        return;
    const QSqlDatabase db = QSqlDatabase::database(QLatin1String(Tdm::ConnectionName), false);
    const QByteArray server = db.hostName().toLatin1() + ':' + QByteArray::number(db.port());
    if (server != m_server) {
        m_server = server;
        say("server " + server + ' ' + QByteArray::number(monotonicMicros()));
    }
}

void HeadlessDesk::onPhase(int faz)
{
    if (CallDesk::Faz(faz) == CallDesk::Faz::Bos) {
        if (m_inHand) {
            m_inHand = false;
            say("done " + QByteArray::number(m_lastTaken));
        }
        if (m_stopping)
            QCoreApplication::quit();
        return;
    }
    const int cagri = m_desk->aktifcagri();
    if (cagri != m_lastTaken) {
        // A new call on the desk: the operator decides now how it ends.
        m_lastTaken = cagri;
        m_inHand = true;
        m_save = m_rng.bounded(2) == 0;
        say(line("taken", cagri, m_desk->aktifNumara()));
    }
    // The operator types for a while, then goes on.
    QTimer::singleShot(m_options.pauseMs, this, [this, cagri] { finishCall(cagri, m_save); });
}

void HeadlessDesk::finishCall(int cagri, bool save)
{
    if (!m_desk || !m_desk->islemde() || m_desk->aktifcagri() != cagri)
        return;
    try {
        if (!save) {
            m_desk->kayitIptal();
            return;
        }
        if (m_desk->faz() == CallDesk::Faz::YeniMusteri) {
            // A new caller: the record first, then the order sheet (as the main screen does).
            Dataset &m = m_dm->musteriquery;
            m.setValue(QStringLiteral("adisoyadi"), QStringLiteral("YÜK TESTİ ") + m_desk->aktifNumara());
            m.setValue(QStringLiteral("adres1"), QStringLiteral("Deneme Sk. 1"));
            m_desk->musteriyiKaydet();
            m_desk->siparisbaslat();
            return;
        }
        // The order: saving it finishes the call on the desk (the data module's siparisBitti).
        Dataset &s = m_dm->siparislerquery;
        s.setValue(QStringLiteral("aciklama"), QStringLiteral("1 x Lahmacun"));
        s.setValue(QStringLiteral("tutar"), QStringLiteral("125.50"));
        s.setValue(QStringLiteral("sube"), 1);
        s.post();
    } catch (const AppError &e) {
        fail(e.message());
        // The call must not hold the desk: what was typed goes, the desk is idle again.
        try {
            if (m_desk->islemde())
                m_desk->kayitIptal();
        } catch (const AppError &e2) {
            fail(e2.message());
        }
    }
}

void HeadlessDesk::takeUpPending()
{
    if (m_stopping || m_desk->islemde() || m_desk->kesik())
        return;
    Dataset &gelen = m_dm->gelencagriquery;
    if (!gelen.isOpen() || gelen.recordCount() == 0)
        return;
    // A person turns to the list a moment after a call shows up in it, each at a moment of their own.
    if (m_options.reactMs > 0) {
        const qint64 now = monotonicMicros();
        if (m_noticeAt == 0)
            m_noticeAt = now + qint64(m_rng.bounded(m_options.reactMs + 1)) * 1000;
        if (now < m_noticeAt)
            return;
        m_noticeAt = 0;
    }
    // The caller who has waited longest: the list is newest first.
    gelen.last();
    const int id = gelen.value(QStringLiteral("id")).toInt();
    try {
        m_desk->telkaydet(gelen.value(QStringLiteral("telefon")).toString(), 2);
    } catch (const DbError &e) {
        fail(e.message());
    } catch (const AppError &e) {
        if (e.message() == CallDesk::baskaMasadaMesaji())
            say("refused " + QByteArray::number(id));
        else
            fail(e.message());
    }
}
