/*
 * Sets up the shared environment for the screen suites: a recreated database, a scripted UI and
 * data module, a clock fixed at 5 March 2024 14:22:07, and a temporary program folder with copies
 * of four report templates and a written settings file. The constructor makes that folder the
 * program folder; the destructor clears it, resets the clock and drops the data module. sifirla
 * runs between cases. The other methods open the main screen, read a report's text, and drive
 * modal windows and typing.
 */
#include "kayitekrani_helper.h"

#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "report.h"
#include "scriptedui.h"
#include "textutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <stdexcept>

KayitEkraniOrtami::KayitEkraniOrtami(const QString &db)
    : m_db(db)
{
    TestDb::recreate(db);
    m_ui = std::make_unique<ScriptedUi>();
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(db));
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 7)));

    QDir().mkpath(klasor() + QStringLiteral("raporlar"));
    const QString kaynak = qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar/");
    // Each template comes from the raporlar folder under TAVLORA_SOURCE_DIR; any failed copy
    // aborts construction.
    for (const char *ad : { "musteriler.fr3", "gelencagrilar.fr3", "siparismakbuzu.fr3", "gunsonu.fr3" }) {
        if (!QFile::copy(
                kaynak + QLatin1String(ad), klasor() + QStringLiteral("raporlar/") + QLatin1String(ad)))
            throw std::runtime_error("cannot copy a report template");
    }
    QFile ini(klasor() + QStringLiteral("velorin.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write velorin.ini");
    // The last backup date is today by the fixed clock, yedekgun is 99 and cihaz is empty.
    ini.write("[Baglanti]\r\ncihaz=\r\n[Program]\r\nsonyedektarih=" + kisaTarih(Clock::today()).toLatin1()
        + "\r\nyedekgun=99\r\n");
    ini.close();
    setProgramKlasoru(klasor());
}

KayitEkraniOrtami::~KayitEkraniOrtami()
{
    setProgramKlasoru(QString());
    Clock::reset();
    m_dm.reset();
}

void KayitEkraniOrtami::sifirla()
{
    // Every dataset is closed before the tables are emptied, so none keeps rows or an edit from
    // the previous case.
    for (Dataset *d : { &m_dm->gelencagriquery, &m_dm->musteriquery, &m_dm->istatistikquery,
             &m_dm->islemquery, &m_dm->siparislerquery, &m_dm->subelerquery, &m_dm->siparisdetayquery,
             &m_dm->gelencagridetayquery })
        d->close();
    TestDb::clearTables(db());
    m_ui->clear();
    m_ui->answers.clear();
    // Scripted answers and the report hook are cleared too, so nothing queued by one case reaches
    // the next.
    m_ui->onShowReport = nullptr;
}

std::unique_ptr<Tanaekranform> KayitEkraniOrtami::anaekran()
{
    auto f = std::make_unique<Tanaekranform>();
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("main screen not exposed");
    // Boxes raised by the start sequence are cleared, so a case sees only its own boxes.
    m_ui->clear();
    return f;
}

QString KayitEkraniOrtami::pdfMetni(Report &report)
{
    // The counter gives each export its own file: rapor1.pdf, rapor2.pdf and so on.
    const QString pdf = klasor() + QStringLiteral("rapor%1.pdf").arg(++m_pdf);
    report.exportPdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error("pdftotext failed");
    return QString::fromUtf8(p.readAllStandardOutput());
}

void KayitEkraniOrtami::modalGelince(const char *sinif, std::function<void(QWidget *)> fn)
{
    // exec() blocks the test, so the timer polls the event loop every 10 ms. Other windows are
    // ignored; on the first match the timer stops and deletes itself, so fn runs only once.
    auto *t = new QTimer(qApp);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, qApp, [t, sinif, fn] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->inherits(sinif))
            return;
        t->stop();
        t->deleteLater();
        fn(w);
    });
    t->start();
}

void KayitEkraniOrtami::yaz(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        // The character travels in the event text with Key_unknown, so any letter, Turkish ones
        // included, is inserted from that text.
        QKeyEvent basma(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &basma);
        QKeyEvent birakma(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &birakma);
    }
}
