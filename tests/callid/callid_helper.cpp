#include "callid_helper.h"

#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"
#include "urunalani.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

Pty::Pty()
{
    // cfmakeraw turns off echo and line processing, so the frame bytes, the carriage return
    // included, pass through unchanged.
    termios raw {};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The test keeps a slave descriptor of its own, so the terminal stays up while the program
    // closes and reopens its port.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_path = QString::fromLocal8Bit(name);
}

Pty::~Pty()
{
    ::close(m_master);
    ::close(m_slave);
}

void Pty::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("write to the pseudo-terminal failed");
        } else {
            // When nothing was written, or on EAGAIN or EINTR, events run for up to 10 ms so the
            // program can drain the terminal before the retry.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
}

QByteArray cerceve(const QByteArray &hat, const QByteArray &numara)
{
    // The fixed eleven-character time stamp sits between the line and the number: hat "2" with
    // numara "05321234567" gives "L2", the stamp, "05321234567" and "\r".
    return "L" + hat + "05.03 14:22" + numara + "\r";
}

CallidOrtam::CallidOrtam(const QString &db)
    : m_db(db)
{
    // The database is recreated before the data module gets its connection settings, so the module
    // meets a fresh schema.
    TestDb::recreate(db);
    m_ui = std::make_unique<ScriptedUi>();
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(db));
    // Calls stored during the tests take this clock's date and time, which the tests compare
    // against.
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 7)));

    // The program folder: the shipped receipt template and settings under which no automatic
    // backup is due.
    QDir().mkpath(klasor() + QStringLiteral("raporlar"));
    const QString kaynak
        = qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar/siparismakbuzu.fr3");
    // TAVLORA_SOURCE_DIR names the source tree the shipped template is copied from.
    QFile::copy(kaynak, klasor() + QStringLiteral("raporlar/siparismakbuzu.fr3"));
    // Written with an empty device, so a settings file exists before any main screen reads it.
    ayarYaz(QString());
    setProgramKlasoru(klasor());
}

void CallidOrtam::ayarYaz(const QString &cihaz)
{
    QFile ini(klasor() + QStringLiteral("velorin.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write velorin.ini");
    // CRLF line ends. sonyedektarih is today by the fixed clock and yedekgun is 99, so no
    // automatic backup falls due.
    ini.write("[Baglanti]\r\ncihaz=" + cihaz.toUtf8()
        + "\r\n[Program]\r\nsonyedektarih=" + kisaTarih(Clock::today()).toLatin1() + "\r\nyedekgun=99\r\n");
}

CallidOrtam::~CallidOrtam()
{
    // The folder setting is cleared and the clock reset before the data module goes, so nothing
    // that runs later sees them.
    setProgramKlasoru(QString());
    Clock::reset();
    m_dm.reset();
}

std::unique_ptr<Tanaekranform> CallidOrtam::anaekran(Pty &pty)
{
    // The port comes up by itself from "cihaz", as at a real start.
    ayarYaz(pty.path());
    // The settings are written first and the reset follows, so the new screen's start sequence
    // reads the pty as its device and meets empty tables.
    sifirla();
    auto f = std::make_unique<Tanaekranform>();
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("main screen not exposed");
    return f;
}

std::unique_ptr<Tanaekranform> CallidOrtam::masa(Pty &pty)
{
    auto f = anaekran(pty);
    // urunAlaniniBagla adds the product field to the order sheet, as the login does.
    urunAlaniniBagla(f.get());
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f.get()))
        qWarning("main screen not active");
    return f;
}

void CallidOrtam::sifirla()
{
    // A new main screen starts from closed datasets, as after a start of the program.
    for (Dataset *d : { &m_dm->gelencagriquery, &m_dm->musteriquery, &m_dm->istatistikquery,
             &m_dm->islemquery, &m_dm->siparislerquery, &m_dm->subelerquery, &m_dm->siparisdetayquery })
        d->close();
    TestDb::clearTables(TestDb::open(m_db));
    m_ui->clear();
}

void yaz(QWidget *widget, const QString &text)
{
    // One key event per character, with the character as the event text, so letters outside ASCII
    // arrive as typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QVariant CallidOrtam::deger(const QString &sql)
{
    QSqlQuery q(db());
    // A failed or empty query gives an invalid QVariant, which toInt turns into 0.
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

bool CallidOrtam::zil(Pty &pty, const QByteArray &numara, const QByteArray &hat)
{
    const QString say = QStringLiteral("select count(*) from cagrilar");
    const int once = deger(say).toInt();
    pty.write(cerceve(hat, numara));
    // Returns true as soon as the count has grown by exactly one; false if that has not happened
    // within 10 s.
    return QTest::qWaitFor([&] { return deger(say).toInt() == once + 1; }, 10000);
}
