// The program's side of the backup: file names, the automatic check on the test clock with
// `yedekal` and the kept backups, and the backup screen with its settings, backup, list, check,
// the guarded restore and their faults.
#include "anaekran.h"
#include "clock.h"
#include "datamodule.h"
#include "dumpverify.h"
#include "inifile.h"
#include "kayitekrani_helper.h"
#include "otomatikyedek.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"
#include "yedekleme.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Qt Test drives this object: initTestCase and cleanupTestCase run once around the whole run, init
// runs before every test slot, and each slot with a _data twin runs once per row added there,
// reading that row through QFETCH.
class TestYedekleme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fileNames_data();
    void fileNames();
    void automaticCheck_data();
    void automaticCheck();
    void mainScreenStartTakesDueBackup();
    void screenShowsStoredSettings();
    void screenShowsNothingStored();
    void backupOnScreen();
    void backupFaults_data();
    void backupFaults();
    void backupWithoutServer();
    void folderChoice();
    void restore();
    void restoreRefusals_data();
    void restoreRefusals();
    void restoreFailsHalfway();
    void compressedBackupListedVerifiedRestored();
    void emptyFolderMeansHome();
    void retention_data();
    void retention();
    void escCloses();

private:
    // Builds the backup screen on the test's own ini and shows it; a screen that never gets
    // exposed only logs a warning, so the test goes on and fails on its own checks.
    std::unique_ptr<Tyedeklemeform> ekran();
    // Only plain *.sql names match, hidden files included, so a compressed .sql.gz backup never
    // shows up here and an empty list means no uncompressed backup was left behind.
    QStringList yedekler() const;
    QString yaz(const QString &ad, const QByteArray &icerik);
    QString oncekiYedek() const; // the one safety backup taken before a restore, if any

    // Created once in initTestCase and shared by all tests; init resets it instead of rebuilding
    // it, and its scripted UI both records what was shown and supplies queued file names and
    // yes/no answers.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    // Replaced in every init, so backups, the ini and stray files from one test never reach the
    // next.
    std::unique_ptr<QTemporaryDir> m_klasor; // the backup folder
    // Kept inside m_klasor, so each test starts from a fresh settings file that no earlier test
    // wrote to.
    std::unique_ptr<IniFile> m_ini;
};

// Every setting read or written in these tests lives in this one ini section.
static const QString P = QStringLiteral("Program");

void TestYedekleme::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_yedekleme"));
}

void TestYedekleme::cleanupTestCase()
{
    m_ortam.reset();
}

void TestYedekleme::init()
{
    // Resetting first and then inserting gives each test the same two branch rows, Id 1 and 2.
    // Backups, restores and the comparisons against "Merkez,Kadıköy" rely on that.
    m_ortam->sifirla();
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez'),('Kadıköy')"));
    m_klasor = std::make_unique<QTemporaryDir>();
    QFile::remove(m_klasor->filePath(QStringLiteral("ayar.ini")));
    m_ini = std::make_unique<IniFile>(m_klasor->filePath(QStringLiteral("ayar.ini")));
}

QStringList TestYedekleme::yedekler() const
{
    // QDir sorts the entry list by name by default, so a comparison with a one-element list is
    // stable.
    return QDir(m_klasor->path()).entryList({ QStringLiteral("*.sql") }, QDir::Files | QDir::Hidden);
}

QString TestYedekleme::yaz(const QString &ad, const QByteArray &icerik)
{
    // Writes raw bytes under the test folder and returns the full path, ready to be queued as a
    // chosen file name.
    QFile f(m_klasor->filePath(ad));
    f.open(QIODevice::WriteOnly);
    f.write(icerik);
    return f.fileName();
}

std::unique_ptr<Tyedeklemeform> TestYedekleme::ekran()
{
    auto f = std::make_unique<Tyedeklemeform>(m_ini.get());
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("backup screen not exposed");
    return f;
}

void TestYedekleme::fileNames_data()
{
    QTest::addColumn<QString>("klasor");
    QTest::addColumn<QString>("son");
    QTest::addColumn<QString>("beklenen");
    // The expected names are built with the native separator, the same one the file-name function
    // puts between folder and stamp.
    const QString s = QDir::separator();
    // Name layout: folder, separator, the time as dd-MM-yyyy_HH-mm-ss, then the suffix as given. A
    // screen backup's suffix has no leading underscore, while an automatic one's does.
    QTest::newRow("screen") << QStringLiteral("Yedek") << QStringLiteral("tavlora.sql")
                            << QStringLiteral("Yedek") + s + QStringLiteral("25-01-2017_15-13-39tavlora.sql");
    QTest::newRow("automatic") << QStringLiteral("Yedek") << QStringLiteral("_tavlora.sql")
                               << QStringLiteral("Yedek") + s
            + QStringLiteral("25-01-2017_15-13-39_tavlora.sql");
    // A trailing separator on the folder is not trimmed, so the name carries two separators in a
    // row.
    QTest::newRow("folder with separator")
        << QStringLiteral("Yedek") + s << QStringLiteral("tavlora.sql")
        << QStringLiteral("Yedek") + s + s + QStringLiteral("25-01-2017_15-13-39tavlora.sql");
    // An empty folder still gets the separator, so the name starts with it.
    QTest::newRow("empty folder") << QString() << QStringLiteral("tavlora.sql")
                                  << s + QStringLiteral("25-01-2017_15-13-39tavlora.sql");
}

void TestYedekleme::fileNames()
{
    QFETCH(QString, klasor);
    QFETCH(QString, son);
    QFETCH(QString, beklenen);
    QCOMPARE(yedekDosyaAdi(klasor, QDateTime(QDate(2017, 1, 25), QTime(15, 13, 39)), son), beklenen);
}

void TestYedekleme::automaticCheck_data()
{
    // Today is 05.03.2024 14:22:07 on the test clock. A null text is a key not stored.
    QTest::addColumn<QString>("son");
    QTest::addColumn<QString>("gun");
    QTest::addColumn<bool>("yedek");
    QTest::addColumn<QString>("mesaj");
    const QString tamam = QStringLiteral("Yedekleme Başarı İle Yapıldı.");
    const QString hata = QStringLiteral("Hatalı Bir İşlem Gerçekleştirildi, Yedekleme Yapılamadı");
    // 29.02.2024 to 05.03.2024 is five days in a leap year and 28.02.2024 is six. So with interval
    // 7 a six-day gap is already due, which means the day of the last backup counts toward the
    // interval.
    QTest::newRow("5 days before, interval 7")
        << QStringLiteral("29.02.2024") << QStringLiteral("7") << false << QString();
    QTest::newRow("6 days before, interval 7")
        << QStringLiteral("28.02.2024") << QStringLiteral("7") << true << tamam;
    // A stored date in the future is not due with interval 7, but interval 0 makes even a future
    // date due.
    QTest::newRow("after today") << QStringLiteral("10.03.2024") << QStringLiteral("7") << false << QString();
    QTest::newRow("after today, interval 0")
        << QStringLiteral("10.03.2024") << QStringLiteral("0") << true << tamam;
    QTest::newRow("interval 1, same day")
        << QStringLiteral("05.03.2024") << QStringLiteral("1") << true << tamam;
    // A date that does not parse and an interval stored as empty text both give the error message
    // and take no backup, which differs from a key that is missing altogether.
    QTest::newRow("stored date is no date") << QStringLiteral("dün") << QStringLiteral("1") << false << hata;
    QTest::newRow("empty interval") << QStringLiteral("28.02.2024") << QStringLiteral("") << false << hata;
    // With neither key stored, nothing is shown and no backup is taken, yet a missing interval
    // alone acts as 7 and a missing date alone is due with interval 1.
    QTest::newRow("nothing stored") << QString() << QString() << false << QString();
    QTest::newRow("no interval stored means 7") << QStringLiteral("28.02.2024") << QString() << true << tamam;
    QTest::newRow("no interval stored, 6 days")
        << QStringLiteral("29.02.2024") << QString() << false << QString();
    QTest::newRow("no date stored means today") << QString() << QStringLiteral("1") << true << tamam;
}

void TestYedekleme::automaticCheck()
{
    QFETCH(QString, son);
    QFETCH(QString, gun);
    QFETCH(bool, yedek);
    QFETCH(QString, mesaj);
    // The folder is always the test's own, so only the date and the interval decide between the
    // rows.
    m_ini->writeString(P, QStringLiteral("yedekklasor"), m_klasor->path());
    if (!son.isNull())
        m_ini->writeString(P, QStringLiteral("sonyedektarih"), son);
    if (!gun.isNull())
        m_ini->writeString(P, QStringLiteral("yedekgun"), gun);

    // Called with a null second argument; this row set only observes the messages, the files and
    // the ini keys.
    otomatikYedekKontrol(m_ini.get(), nullptr);

    const QString yol = QDir::toNativeSeparators(m_klasor->filePath(QStringLiteral("05-03-2024_14-22-07_tavlora.sql")));
    // A message means one dialog. On success the native path of the new file follows the text
    // after a newline, while an error shows the bare text and a quiet row shows nothing.
    QCOMPARE(m_ortam->ui().texts(),
        mesaj.isEmpty() ? QStringList() : QStringList { yedek ? mesaj + QLatin1Char('\n') + yol : mesaj });
    if (yedek) {
        QCOMPARE(m_ortam->ui().last().caption, QStringLiteral("Yedekleme İşlemi"));
        QCOMPARE(yedekler(), QStringList { QStringLiteral("05-03-2024_14-22-07_tavlora.sql") });
        // A backup rewrites the last-backup date as dd.MM.yyyy of the test clock. Without one the
        // stored value stays as it was, which QCOMPARE also matches when both sides are null.
        QCOMPARE(m_ini->readString(P, QStringLiteral("sonyedektarih")), QStringLiteral("05.03.2024"));
    } else {
        QCOMPARE(yedekler(), QStringList());
        QCOMPARE(m_ini->readString(P, QStringLiteral("sonyedektarih")), son);
    }
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekgun")), gun); // the check never writes it
}

void TestYedekleme::mainScreenStartTakesDueBackup()
{
    // The main screen's own settings: a backup is due, into a folder that does not exist
    // first (the dialog says so, the date stays), then into a real one.
    IniFile ana(m_ortam->klasor() + QStringLiteral("velorin.ini"));
    ana.writeString(P, QStringLiteral("yedekgun"), QStringLiteral("1"));
    // The date 01.03.2024 with interval 1 makes a backup due. The folder named here does not
    // exist, so the first start must fail.
    ana.writeString(P, QStringLiteral("yedekklasor"), m_klasor->filePath(QStringLiteral("yok")));
    ana.writeString(P, QStringLiteral("sonyedektarih"), QStringLiteral("01.03.2024"));
    QStringList mesajlar;
    // Each shown dialog is recorded as caption|text, so the first entry shows which message the
    // start produced.
    m_ortam->ui().onShown
        = [&](const ScriptedUi::Shown &s) { mesajlar << s.caption + QLatin1Char('|') + s.text; };
    {
        auto f = std::make_unique<Tanaekranform>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    }
    QCOMPARE(mesajlar.value(0),
        QStringLiteral("Yedekleme İşlemi|Yedekleme yapılamadı\nYedekleme klasörü bulunamadı: ")
            + QDir::toNativeSeparators(m_klasor->filePath(QStringLiteral("yok"))));
    // A failed backup leaves the last-backup date alone, so the backup is due again on the next
    // start.
    QCOMPARE(ana.readString(P, QStringLiteral("sonyedektarih")), QStringLiteral("01.03.2024"));

    mesajlar.clear();
    ana.writeString(P, QStringLiteral("yedekklasor"), m_klasor->path());
    {
        auto f = std::make_unique<Tanaekranform>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    }
    m_ortam->ui().onShown = nullptr;
    QCOMPARE(mesajlar.value(0),
        QStringLiteral("Yedekleme İşlemi|Yedekleme Başarı İle Yapıldı.\n")
            + QDir::toNativeSeparators(m_klasor->filePath(QStringLiteral("05-03-2024_14-22-07_tavlora.sql"))));
    QCOMPARE(yedekler(), QStringList { QStringLiteral("05-03-2024_14-22-07_tavlora.sql") });
    QCOMPARE(ana.readString(P, QStringLiteral("sonyedektarih")), QStringLiteral("05.03.2024"));
    // Interval 99 from 05.03.2024 is not due, so main screens built by later tests start without
    // taking a backup.
    ana.writeString(P, QStringLiteral("yedekgun"), QStringLiteral("99"));
}

void TestYedekleme::screenShowsStoredSettings()
{
    m_ini->writeString(P, QStringLiteral("otomatikyedek"), QStringLiteral("1"));
    // Only "1" checks a box. "evet" is stored here, but the second box still shows unchecked.
    m_ini->writeString(P, QStringLiteral("webyedek"), QStringLiteral("evet"));
    m_ini->writeString(P, QStringLiteral("yedekklasor"), QStringLiteral("/yedek"));
    m_ini->writeString(P, QStringLiteral("yedekgun"), QStringLiteral("3"));
    m_ini->writeString(P, QStringLiteral("sonyedektarih"), QStringLiteral("01.03.2024"));
    auto f = ekran();
    // The expected title keeps its trailing space.
    QCOMPARE(f->windowTitle(), QStringLiteral("YEDEKLEME "));
    QVERIFY(f->RzCheckBox1->isChecked());
    QVERIFY(!f->RzCheckBox2->isChecked());
    QCOMPARE(f->RzEdit1->text(), QStringLiteral("/yedek"));
    QCOMPARE(f->RzEdit2->text(), QStringLiteral("3"));
    QCOMPARE(f->RzEdit3->text(), QStringLiteral("01.03.2024"));

    // A click writes the box's new state to the ini at once, as "1" or "0", with no save button
    // involved.
    QTest::mouseClick(f->RzCheckBox2, Qt::LeftButton);
    QCOMPARE(m_ini->readString(P, QStringLiteral("webyedek")), QStringLiteral("1"));
    QTest::mouseClick(f->RzCheckBox1, Qt::LeftButton);
    QCOMPARE(m_ini->readString(P, QStringLiteral("otomatikyedek")), QStringLiteral("0"));
}

void TestYedekleme::screenShowsNothingStored()
{
    auto f = ekran();
    QVERIFY(!f->RzCheckBox1->isChecked());
    QVERIFY(!f->RzCheckBox2->isChecked());
    QCOMPARE(f->RzEdit1->text(), QString());
    QCOMPARE(f->RzEdit2->text(), QString()); // the design's "7" is replaced
    QCOMPARE(f->RzEdit3->text(), QString());
    // Showing the screen with an empty ini writes no keys.
    QVERIFY(!m_ini->hasKey(P, QStringLiteral("otomatikyedek")));
}

void TestYedekleme::backupOnScreen()
{
    auto f = ekran();
    // Folder and interval are typed into the edits; the backup click itself saves them to the ini,
    // as the checks below show.
    f->RzEdit1->setText(m_klasor->path());
    f->RzEdit2->setText(QStringLiteral("5"));
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("Yedekleme Başarı İle Yapıldı.\n")
            + QDir::toNativeSeparators(m_klasor->filePath(QStringLiteral("05-03-2024_14-22-07tavlora.sql"))) });
    // A screen backup's name has no underscore before the suffix, unlike the automatic one.
    QCOMPARE(yedekler(), QStringList { QStringLiteral("05-03-2024_14-22-07tavlora.sql") });
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekklasor")), m_klasor->path());
    QCOMPARE(m_ini->readString(P, QStringLiteral("sonyedektarih")), QStringLiteral("05.03.2024"));
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekgun")), QStringLiteral("5"));
    QCOMPARE(f->RzEdit3->text(), QString()); // not refreshed until the next showing
    QFile yedek(m_klasor->filePath(yedekler().value(0)));
    QVERIFY(yedek.open(QIODevice::ReadOnly));
    // The dump is a MySQL-style script with backquoted names that carries the two rows from init
    // in one INSERT, which shows the file is a real database dump and not an empty placeholder.
    QVERIFY(yedek.readAll().contains(
        "INSERT INTO `subeler` (`Id`,`subeadi`) VALUES (1,'Merkez'),(2,'Kadıköy');"));
}

void TestYedekleme::backupFaults_data()
{
    QTest::addColumn<QString>("klasor"); // below the backup folder of the test
    // A nonzero limit lowers RLIMIT_FSIZE only for the click, so writing the dump fails once it
    // passes that many bytes.
    QTest::addColumn<qint64>("sinir"); // file-size limit in bytes, 0 for none
    // Each row expects the same outcome: the first line of the info text is the failure line, and
    // no file or date change is left behind.
    QTest::newRow("missing folder") << QStringLiteral("yok") << qint64(0);
    // Root writes anywhere, but nobody makes a file below a regular file.
    QTest::newRow("folder below a file") << QStringLiteral("dosya") << qint64(0);
    QTest::newRow("disk full") << QString() << qint64(2048);
}

void TestYedekleme::backupFaults()
{
    QFETCH(QString, klasor);
    QFETCH(qint64, sinir);
    // The file is written in every row; only the "dosya" row uses it as the backup folder.
    yaz(QStringLiteral("dosya"), "x");
    const QString path = klasor.isEmpty() ? m_klasor->path() : m_klasor->filePath(klasor);
    m_ini->writeString(P, QStringLiteral("sonyedektarih"), QStringLiteral("01.03.2024"));
    auto f = ekran();
    f->RzEdit1->setText(path);
    f->RzEdit2->setText(QStringLiteral("4"));

    // Ignoring SIGXFSZ turns a write past the size limit into a write error. Left at its default,
    // the signal would end the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    if (sinir) {
        rlimit small = old;
        small.rlim_cur = rlim_t(sinir);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    // Limit and handler are restored right after the click and before any QCOMPARE, because a
    // failing check returns early and the later checks and cleanup need to write files again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")).value(0).section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("Yedekleme Yapılamadı"));
    // No *.sql file is left, so even the file cut short by the size limit is gone.
    QCOMPARE(yedekler(), QStringList());
    QCOMPARE(m_ini->readString(P, QStringLiteral("sonyedektarih")), QStringLiteral("01.03.2024"));
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekklasor")), path); // written before the backup
    QVERIFY(!m_ini->hasKey(P, QStringLiteral("yedekgun")));
    // The backup never creates the missing folder.
    QVERIFY(!QDir(m_klasor->filePath(QStringLiteral("yok"))).exists());
}

void TestYedekleme::backupWithoutServer()
{
    // The settings point at a port where no server listens: both backups say so in Turkish,
    // the server's own text behind the details button.
    const Tdm::ConnectionSettings eski = dm().connectionSettings();
    Tdm::ConnectionSettings kapali = eski;
    kapali.host = QStringLiteral("127.0.0.1");
    // A closed local port makes the connection fail at once, so both the screen backup and yedekal
    // report the same reason.
    kapali.port = TestDb::closedPort();
    dm().setConnectionSettings(kapali);
    const QString neden = QStringLiteral("Veritabanı sunucusuna bağlanılamadı (127.0.0.1:%1). Sunucunun çalıştığından "
                                         "ve ağ bağlantısından emin olun.")
                              .arg(kapali.port);
    auto f = ekran();
    f->RzEdit1->setText(m_klasor->path());
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    // Both dialogs are copied out before the settings are restored, and the checks come after the
    // restore so a failure cannot leave dm() pointing at the closed port.
    const ScriptedUi::Shown ekrandan = m_ortam->ui().last();
    m_ini->writeString(P, QStringLiteral("yedekklasor"), m_klasor->path());
    // yedekal here is the same backup the automatic check runs; its failure text starts with a
    // lower-case "yapılamadı", while the screen's uses "Yapılamadı".
    yedekal(*m_ini, nullptr);
    const ScriptedUi::Shown otomatik = m_ortam->ui().last();
    dm().setConnectionSettings(eski);

    QCOMPARE(ekrandan.kind, QStringLiteral("info"));
    QCOMPARE(ekrandan.text, QStringLiteral("Yedekleme Yapılamadı\n") + neden);
    QCOMPARE(otomatik.caption, QStringLiteral("Yedekleme İşlemi"));
    QCOMPARE(otomatik.text, QStringLiteral("Yedekleme yapılamadı\n") + neden);
    for (const ScriptedUi::Shown &s : { ekrandan, otomatik })
        QVERIFY2(s.details.contains(QLatin1String("127.0.0.1")), qPrintable(s.details));
    QCOMPARE(yedekler(), QStringList());
}

void TestYedekleme::folderChoice()
{
    auto f = ekran();
    // The queued path answers the folder dialog; with the queue empty, as on the second click, the
    // dialog counts as cancelled.
    m_ortam->ui().fileNames.enqueue(m_klasor->path());
    QTest::mouseClick(f->XiButton3, Qt::LeftButton);
    QCOMPARE(m_ortam->ui().last().kind, QStringLiteral("folder"));
    QCOMPARE(m_ortam->ui().last().caption, QStringLiteral("YEDEKLEME KLASÖRÜ"));
    QCOMPARE(m_ortam->ui().last().text, QDir::currentPath()); // opens on the current folder
    // The edit shows the chosen folder with native separators, and the ini stores exactly that
    // text.
    QCOMPARE(f->RzEdit1->text(), QDir::toNativeSeparators(m_klasor->path()));
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekklasor")), f->RzEdit1->text());

    m_ini->writeString(P, QStringLiteral("yedekklasor"), QStringLiteral("eski"));
    // A cancelled choice leaves the ini and the edit alone, even though the ini had been changed
    // behind the screen's back.
    QTest::mouseClick(f->XiButton3, Qt::LeftButton); // cancelled
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedekklasor")), QStringLiteral("eski"));
    QCOMPARE(f->RzEdit1->text(), QDir::toNativeSeparators(m_klasor->path()));
}

QString TestYedekleme::oncekiYedek() const
{
    // The trailing * matches a compressed safety backup as well as a plain one.
    const QStringList l = QDir(m_klasor->path()).entryList({ QStringLiteral("*_geriyuklemeoncesi_tavlora.sql*") });
    // Anything but exactly one match returns empty, so a second safety backup fails the tests just
    // as a missing one does.
    return l.size() == 1 ? m_klasor->filePath(l.first()) : QString();
}

void TestYedekleme::restore()
{
    QSqlDatabase db = m_ortam->db();
    const QString dosya = m_klasor->filePath(QStringLiteral("geri.sql"));
    // The dump holds Merkez and Kadıköy; the rows changed after it are what the restore must undo.
    yedekDosyasiYaz(dosya, nullptr);
    DB_EXEC(db, QStringLiteral("delete from subeler"));
    DB_EXEC(db, QStringLiteral("insert into subeler (subeadi) values ('sonradan')"));
    QSignalSpy yuklendi(&dm(), &Tdm::veritabaniYuklendi);
    // A dataset opened outside the screen shows whether veritabaniYuklendi makes it read the table
    // again.
    Dataset &liste = dm().subelerquery; // a list open on another screen
    liste.setSql({ QStringLiteral("select * from subeler order by Id") });
    liste.open();
    QCOMPARE(liste.recordCount(), 1);

    auto f = ekran();
    f->RzEdit1->setText(m_klasor->path());
    // With no file name queued, the open dialog is cancelled. It is recorded with the dialog
    // caption as its caption and the file filter as its text.
    QTest::mouseClick(f->XiButton2, Qt::LeftButton); // cancelled: nothing happens
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")), QStringList());
    QCOMPARE(m_ortam->ui().last().caption, QStringLiteral("Velorin Yedek Yükleme"));
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Velorin Yedek Dosyası (*.sql *.sql.gz)"));

    // Declined: no safety backup, nothing restored.
    m_ortam->ui().fileNames.enqueue(dosya);
    m_ortam->ui().answers.enqueue(false);
    QTest::mouseClick(f->XiButton2, Qt::LeftButton);
    const ScriptedUi::Shown soru = m_ortam->ui().last();
    QCOMPARE(soru.kind, QStringLiteral("yesNo"));
    QVERIFY2(soru.text.contains(QDir::toNativeSeparators(dosya)), qPrintable(soru.text));
    // The confirmation names the file and gives its modification time as dd.MM.yyyy HH:mm and its
    // size as formatted by boyutMetni, so the user can see which backup will replace the data.
    QVERIFY2(soru.text.contains(QStringLiteral("Tarih: ") + QFileInfo(dosya).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
        qPrintable(soru.text));
    QVERIFY2(soru.text.contains(QStringLiteral("Boyut: ") + boyutMetni(QFileInfo(dosya).size())), qPrintable(soru.text));
    // Declining comes before the safety backup, so a "no" leaves no file behind and sends no
    // signal.
    QCOMPARE(oncekiYedek(), QString());
    QCOMPARE(yuklendi.count(), 0);

    m_ortam->ui().fileNames.enqueue(dosya);
    m_ortam->ui().answers.enqueue(true);
    QTest::mouseClick(f->XiButton2, Qt::LeftButton);
    const QString onceki = oncekiYedek();
    QVERIFY(!onceki.isEmpty());
    // The success message names the safety backup, so the state just replaced can be found again.
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("Yedek Başarı İle Yüklendi.\nGeri yüklemeden önce alınan yedek: ")
            + QDir::toNativeSeparators(onceki) });
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select group_concat(subeadi order by Id) from subeler"))
                 .toString(),
        QStringLiteral("Merkez,Kadıköy"));
    QCOMPARE(yuklendi.count(), 1);
    // One signal and two records now, against the one record of 'sonradan' before, show that the
    // open list was read again.
    QCOMPARE(liste.recordCount(), 2); // read again
    liste.close();
    // After the restore, the restore button has neither focus nor autoDefault, so an Enter key
    // press on the screen does not trigger it.
    QVERIFY(f->focusWidget() != f->XiButton2);
    QVERIFY(!f->XiButton2->autoDefault());
    // The safety backup holds the call-time state that the restore replaced.
    QVERIFY(verifyDump(onceki).ok());
    QFile yedek(onceki);
    QVERIFY(yedek.open(QIODevice::ReadOnly));
    // The safety backup is a complete dump and holds 'sonradan', the state at the time of the
    // click and not the restored one.
    QVERIFY(yedek.readAll().contains("'sonradan'"));
}

void TestYedekleme::restoreRefusals_data()
{
    QTest::addColumn<QString>("klasor"); // below the test's folder; "-" for a missing one
    QTest::addColumn<QByteArray>("icerik");
    QTest::addColumn<bool>("soruldu");
    QTest::addColumn<QString>("mesaj");
    // A valid file here needs the closing "-- Yedek tamamlandı" comment line.
    const QByteArray gecerli = "INSERT INTO subeler (subeadi) VALUES ('yeni');\n-- Yedek tamamlandı: 2024-03-05\n";
    // The first three rows are refused before any question is asked, just from the file's content.
    QTest::newRow("no completion line") << QString() << QByteArray("INSERT INTO subeler (subeadi) VALUES ('yeni');\n")
                                        << false << QStringLiteral("Yedek dosyası eksik ya da bozuk, geri yüklenmedi:");
    QTest::newRow("not a script") << QString() << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << false
                                  << QStringLiteral("Yedek dosyası eksik ya da bozuk, geri yüklenmedi:");
    QTest::newRow("cut gzip") << QString() << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x2b\x49", 12)
                              << false << QStringLiteral("Yedek dosyası eksik ya da bozuk, geri yüklenmedi:");
    // Here the file is valid and the answer is yes, but the safety backup cannot be written to the
    // missing folder, so the restore stops before touching the database.
    QTest::newRow("backup folder missing")
        << QStringLiteral("-") << gecerli << true
        << QStringLiteral("Geri yükleme öncesi yedek alınamadı, geri yükleme yapılmadı.");
}

void TestYedekleme::restoreRefusals()
{
    QFETCH(QString, klasor);
    QFETCH(QByteArray, icerik);
    QFETCH(bool, soruldu);
    QFETCH(QString, mesaj);
    QSignalSpy yuklendi(&dm(), &Tdm::veritabaniYuklendi);
    // The file name is queued before the screen exists, and the restore click later takes it from
    // the queue.
    m_ortam->ui().fileNames.enqueue(yaz(QStringLiteral("dosya.sql"), icerik));
    auto f = ekran();
    f->RzEdit1->setText(klasor == QLatin1String("-") ? m_klasor->filePath(QStringLiteral("yok")) : m_klasor->path());
    if (soruldu)
        m_ortam->ui().answers.enqueue(true);
    QTest::mouseClick(f->XiButton2, Qt::LeftButton);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("yesNo")), soruldu ? 1 : 0);
    QVERIFY2(m_ortam->ui().texts(QStringLiteral("info")).value(0).startsWith(mesaj),
        qPrintable(m_ortam->ui().texts(QStringLiteral("info")).join(QLatin1Char('|'))));
    // In every row the two init rows survive unchanged, no reload signal fires and no safety
    // backup exists.
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select group_concat(subeadi order by Id) from subeler")).toString(),
        QStringLiteral("Merkez,Kadıköy"));
    QCOMPARE(yuklendi.count(), 0);
    QCOMPARE(oncekiYedek(), QString());
}

void TestYedekleme::restoreFailsHalfway()
{
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db, QStringLiteral("delete from subeler"));
    QSignalSpy yuklendi(&dm(), &Tdm::veritabaniYuklendi);
    // The second statement names a column the table lacks. Only 'bir' ends up in the table, so
    // statements run one by one, stop at the first error and are not rolled back.
    m_ortam->ui().fileNames.enqueue(yaz(QStringLiteral("yarim.sql"),
        "INSERT INTO subeler (subeadi) VALUES ('bir');\n"
        "INSERT INTO subeler (yok) VALUES ('iki');\n"
        "INSERT INTO subeler (subeadi) VALUES ('uc');\n"
        "-- Yedek tamamlandı: 2024-03-05T14:22:07\n"));
    auto f = ekran();
    f->RzEdit1->setText(m_klasor->path());
    m_ortam->ui().answers.enqueue(true);
    QTest::mouseClick(f->XiButton2, Qt::LeftButton);
    // The failure message still names the safety backup taken before the restore began.
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("Yedeğiniz yüklenemedi\nGeri yüklemeden önce alınan yedek: ")
            + QDir::toNativeSeparators(oncekiYedek()) });
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select group_concat(subeadi) from subeler")).toString(),
        QStringLiteral("bir"));
    // The signal fires even after a failed restore, since the table changed halfway.
    QCOMPARE(yuklendi.count(), 1); // the lists show what the database now holds
}

void TestYedekleme::compressedBackupListedVerifiedRestored()
{
    auto f = ekran();
    f->RzEdit1->setText(m_klasor->path());
    // The third box stores yedeksikistir as "1", and the next backup is written as .sql.gz.
    QTest::mouseClick(f->RzCheckBox3, Qt::LeftButton);
    QCOMPARE(m_ini->readString(P, QStringLiteral("yedeksikistir")), QStringLiteral("1"));
    // A file that is not a backup is put in the folder to show that the list skips it.
    yaz(QStringLiteral("notlar.txt"), "başka bir dosya");
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    QCOMPARE(yedekler(), QStringList());
    const QString dosya = m_klasor->filePath(QStringLiteral("05-03-2024_14-22-07tavlora.sql.gz"));
    QVERIFY(QFile::exists(dosya));
    // One row only: the .txt file is not listed.
    QCOMPARE(f->YedekListesi->topLevelItemCount(), 1);
    QTreeWidgetItem *satir = f->YedekListesi->topLevelItem(0);
    // Column 0 is the time read from the file name, column 1 the size as boyutMetni formats it,
    // and column 2 "Evet" marks the file as compressed.
    QCOMPARE(satir->text(0), QStringLiteral("05.03.2024 14:22:07"));
    QCOMPARE(satir->text(1), boyutMetni(QFileInfo(dosya).size()));
    QCOMPARE(satir->text(2), QStringLiteral("Evet"));

    m_ortam->ui().clear();
    f->YedekListesi->setCurrentItem(satir);
    // Checking works on the selected row, so no open-file dialog is shown, and the report starts
    // with the file's native path.
    QTest::mouseClick(f->XiButton4, Qt::LeftButton);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("openFile")), 0);
    const QString rapor = m_ortam->ui().texts(QStringLiteral("info")).value(0);
    QVERIFY2(rapor.startsWith(QStringLiteral("Yedek dosyası sağlam:\n") + QDir::toNativeSeparators(dosya)), qPrintable(rapor));

    DB_EXEC(m_ortam->db(), QStringLiteral("delete from subeler"));
    m_ortam->ui().clear();
    // The restore also takes the selected row instead of asking for a file; it still asks for
    // confirmation.
    f->YedekListesi->setCurrentItem(f->YedekListesi->topLevelItem(0));
    m_ortam->ui().answers.enqueue(true);
    QTest::mouseClick(f->XiButton2, Qt::LeftButton);
    QVERIFY2(m_ortam->ui().texts(QStringLiteral("info")).value(0).startsWith(QStringLiteral("Yedek Başarı İle Yüklendi.")),
        qPrintable(m_ortam->ui().texts().join(QLatin1Char('|'))));
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select group_concat(subeadi order by Id) from subeler")).toString(),
        QStringLiteral("Merkez,Kadıköy"));
    // The list now also shows the compressed safety backup.
    QCOMPARE(f->YedekListesi->topLevelItemCount(), 2);
    // Column 3 marks the safety backup, so it can be told apart from the ordinary one in the list.
    QCOMPARE(f->YedekListesi->findItems(QStringLiteral("Geri yükleme öncesi"), Qt::MatchExactly, 3).size(), 1);
    QVERIFY(oncekiYedek().endsWith(QLatin1String(".sql.gz")));
}

void TestYedekleme::emptyFolderMeansHome()
{
    QTemporaryDir ev;
    const QByteArray eskiHome = qgetenv("HOME");
    // With the folder edit left empty, the backup goes to HOME. HOME is pointed at a temporary
    // folder for the click and restored before the checks.
    qputenv("HOME", ev.path().toLocal8Bit());
    auto f = ekran();
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    qputenv("HOME", eskiHome);
    const QString dosya = QDir(ev.path()).filePath(QStringLiteral("05-03-2024_14-22-07tavlora.sql"));
    QVERIFY(QFile::exists(dosya));
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("Yedekleme Başarı İle Yapıldı.\n") + QDir::toNativeSeparators(dosya) });
}

void TestYedekleme::retention_data()
{
    QTest::addColumn<QString>("sakla");
    QTest::addColumn<QStringList>("var");
    QTest::addColumn<QStringList>("kalan");
    // The dates are in dd-MM-yyyy order, so sorting the names as text does not sort them by time:
    // "28-02-2024" sorts after "05-03-2024", and "03-02-2023" sorts between March 2024 names.
    const QStringList bes { QStringLiteral("01-03-2024_09-00-00_tavlora.sql"),
        QStringLiteral("02-03-2024_09-00-00_tavlora.sql.gz"), QStringLiteral("28-02-2024_09-00-00_tavlora.sql"),
        QStringLiteral("03-02-2023_09-00-00_tavlora.sql"), QStringLiteral("04-03-2024_09-00-00_tavlora.sql") };
    // These names do not fit the automatic pattern exactly (no underscore, a safety backup, no
    // time, an extra suffix, a prefix, a plain name), so cleanup never deletes them and they never
    // count toward the limit.
    const QStringList yabanci { QStringLiteral("01-01-2020_09-00-00tavlora.sql"),
        QStringLiteral("01-01-2020_09-00-00_geriyuklemeoncesi_tavlora.sql"), QStringLiteral("01-01-2020_tavlora.sql"),
        QStringLiteral("01-01-2020_09-00-00_tavlora.sql.bak"), QStringLiteral("x01-01-2020_09-00-00_tavlora.sql"),
        QStringLiteral("musteriler.sql") };
    const QString yeni = QStringLiteral("05-03-2024_14-22-07_tavlora.sql");
    // With 3 kept, the new backup, 04-03-2024 and the compressed 02-03-2024 survive. Keeping the
    // last three by text order would have kept 28-02-2024 instead of 02-03-2024, so the age comes
    // from the parsed date.
    QTest::newRow("keep 3 of 6") << QStringLiteral("3") << bes + yabanci
                                 << yabanci + QStringList { yeni, bes.at(4), bes.at(1) };
    QTest::newRow("keep all (0)") << QStringLiteral("0") << bes << bes + QStringList { yeni };
    // Without a stored limit 14 are kept, so all six fit; 0 keeps everything.
    QTest::newRow("default 14") << QString() << bes << bes + QStringList { yeni };
    QTest::newRow("keep 1") << QStringLiteral("1") << bes << QStringList { yeni };
}

void TestYedekleme::retention()
{
    QFETCH(QString, sakla);
    QFETCH(QStringList, var);
    QFETCH(QStringList, kalan);
    for (const QString &ad : var)
        yaz(ad, "-- eski\n");
    m_ini->writeString(P, QStringLiteral("yedekklasor"), m_klasor->path());
    if (!sakla.isNull())
        m_ini->writeString(P, QStringLiteral("yedeksakla"), sakla);
    yedekal(*m_ini, nullptr);
    // The ini is removed from the listing, and kalan is sorted so that QDir's name order can be
    // compared directly.
    QStringList dosyalar = QDir(m_klasor->path()).entryList({ QStringLiteral("*") }, QDir::Files);
    dosyalar.removeAll(QStringLiteral("ayar.ini"));
    kalan.sort();
    QCOMPARE(dosyalar, kalan);
}

void TestYedekleme::escCloses()
{
    auto f = ekran();
    // Escape pressed inside an edit still reaches the screen and hides it.
    QTest::keyClick(f->RzEdit1, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

QTEST_MAIN(TestYedekleme)
#include "tst_yedekleme.moc"
