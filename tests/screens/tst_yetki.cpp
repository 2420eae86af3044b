// Rights across the program: who counts as an administrator, the screens and actions refused to
// everyone else, a grant taking effect at once, and the database account the program runs with.
#include "anaekran.h"
#include "datamodule.h"
#include "dbcombobox.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "inifile.h"
#include "kullaniciislemleri.h"
#include "musteriler.h"
#include "subeler.h"
#include "password.h"
#include "report.h"
#include "reportdatasource.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"
#include "yetki.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace
{
// The suite's own database, dropped and rebuilt with the schema in initTestCase and emptied before
// each test; every helper query reaches it through db().
const QString Db = QStringLiteral("users_rights");
const QString Yonetici = QStringLiteral("Yönetici İşlemleri");
const QString Musteri = QStringLiteral("Müşteri İşlemleri");
// The exact text a refused check is expected to record in the scripted UI; tests compare whole
// lists of texts, so one refusal must give exactly one entry.
const QString Reddedildi = QStringLiteral("Bu işlem için yetkiniz yok");
} // namespace

// Each test writes its users and rights rows straight into SQL and sets the signed-in user through
// usertable. It then drives the rights checks, the main screen or a form, and reads what the
// scripted UI recorded and which modal windows opened.
class TestYetki : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void yetkiVar_data();
    void yetkiVar();
    void ekranlarReddedilir();
    void musteriDegisiklikleriReddedilir();
    void ekranHaklari_data();
    void ekranHaklari();
    void yetkiHemenGecerli();
    void uygulamaKullanicisiYalnizKendiVeritabaninda();
    void ayarDosyasiYalnizSahibine();
    void sifreRaporaCikmaz();

private:
    // TestDb::open reuses the named connection while it is still open on this database, so calling
    // db() for every query does not reconnect.
    QSqlDatabase db() { return TestDb::open(Db); }
    int kullanici(const QString &kulad, int aktif);
    void yetkiVer(int kulid, const QString &yetkiadi, int okuma, int yazma);
    void girisYap(const QString &kulad);
    // Closes every modal window that opens from now on and records its name.
    void modallariKapat();

    // Installs itself as the UI services when constructed; it is created before the data module
    // and reset after it in cleanupTestCase.
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Tdm> m_dm;
    // The objectName of each modal window the closer shut, in the order they opened; init empties
    // it.
    QStringList m_acilanlar;
    // Made on first use and parented to the test object; init stops it so a closer started by one
    // test does not shut windows in the next.
    QTimer *m_kapatici = nullptr;
    // Serves as the program folder for the whole run, so files the program writes under its folder
    // land in a directory removed with the test object.
    QTemporaryDir m_klasor;
};

void TestYetki::initTestCase()
{
    TestDb::recreate(Db);
    m_ui = std::make_unique<ScriptedUi>();
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(Db));
    setProgramKlasoru(m_klasor.path() + QLatin1Char('/'));
}

void TestYetki::cleanupTestCase()
{
    // Clears the program folder before the temporary directory goes away with the test object, so
    // nothing keeps pointing into it.
    setProgramKlasoru(QString());
    m_dm.reset();
    m_ui.reset();
}

void TestYetki::init()
{
    // Truncating first and then closing every dataset the tests touch leaves no rows cached from
    // the previous test; their SQL is cleared too, so girisYap and the forms build it afresh.
    TestDb::clearTables(db());
    for (Dataset *d : { &m_dm->kullanicitable, &m_dm->kullaniciyetki, &m_dm->usertable, &m_dm->islemquery }) {
        d->close();
        d->clearSql();
    }
    m_ui->clear();
    m_acilanlar.clear();
    if (m_kapatici)
        m_kapatici->stop();
}

// Inserts an active or passive user and returns its generated id, the kulid that yetkiVer takes; a
// failing insert aborts the whole run through qFatal.
int TestYetki::kullanici(const QString &kulad, int aktif)
{
    QSqlQuery q(db());
    q.prepare(
        QStringLiteral("insert into kullanicilar (adsoyad,kulad,sifre,aktif,yetki) values (?,?,?,?,'1')"));
    q.addBindValue(kulad.toUpper());
    q.addBindValue(kulad);
    // Every user gets a hash of the same password, so the stored sifre is a real hash for
    // sifreRaporaCikmaz to look for among report values.
    q.addBindValue(Password::hash(QStringLiteral("x")));
    q.addBindValue(aktif);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.lastInsertId().toInt();
}

// Adds one kullaniciyetkiler row per call with okuma and yazma as 0 or 1; nothing checks for an
// earlier row with the same kulid and yetkiadi.
void TestYetki::yetkiVer(int kulid, const QString &yetkiadi, int okuma, int yazma)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("insert into kullaniciyetkiler (kulid,yetkiadi,okuma,yazma) values (?,?,?,?)"));
    q.addBindValue(kulid);
    q.addBindValue(yetkiadi);
    q.addBindValue(okuma);
    q.addBindValue(yazma);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// As the login leaves it: the signed-in user is the current row of usertable.
void TestYetki::girisYap(const QString &kulad)
{
    Dataset &u = m_dm->usertable;
    u.close();
    u.clearSql();
    u.addSql(QStringLiteral("Select *  from kullanicilar where id is not null"));
    u.addSql(QStringLiteral(" and kulad= :kulad"));
    u.setParam(QStringLiteral("kulad"), kulad);
    u.open();
    // Fails the test when the login matches no row or more than one.
    QCOMPARE(u.recordCount(), 1);
}

// The timer polls every 20 ms and closes whichever window is the active modal one. A dialog run
// with exec spins its own event loop, so the timer fires while the triggering call is still
// blocked, and that call returns once the window is closed.
void TestYetki::modallariKapat()
{
    if (!m_kapatici) {
        m_kapatici = new QTimer(this);
        m_kapatici->setInterval(20);
        connect(m_kapatici, &QTimer::timeout, this, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_acilanlar << w->objectName();
                w->close();
            }
        });
    }
    m_kapatici->start();
}

// Each row fixes which users exist, who is signed in and which right is asked for, and gives the
// single answer expected from both yetkiVar and yetkiKontrol.
void TestYetki::yetkiVar_data()
{
    QTest::addColumn<int>("yoneticiAktif"); // -1: no administrator
    QTest::addColumn<int>("digerAktif");
    QTest::addColumn<QString>("giren"); // empty: nobody signed in
    QTest::addColumn<QString>("yetkiadi");
    QTest::addColumn<bool>("yazma");
    QTest::addColumn<bool>("beklenen");

    // "yonetici" holds the administrator's read right and the customers' write right; "diger" none.
    QTest::newRow("açılış: yönetici yokken aktif kullanıcı")
        << -1 << 1 << "diger" << Yonetici << false << true;
    QTest::newRow("açılış: yazma hakkı da") << -1 << 1 << "diger" << Musteri << true << true;
    QTest::newRow("açılış: pasif kullanıcı sayılmaz") << -1 << 0 << "diger" << Yonetici << false << false;
    QTest::newRow("açılış: giriş yapılmadan") << -1 << 1 << "" << Yonetici << false << true;
    QTest::newRow("yönetici var: diğeri reddedilir") << 1 << 1 << "diger" << Yonetici << false << false;
    QTest::newRow("yönetici var: müşteri yazma yok") << 1 << 1 << "diger" << Musteri << true << false;
    // The same empty sign-in that passes without an administrator is refused once an active one
    // exists.
    QTest::newRow("yönetici var: giriş yapılmadan") << 1 << 1 << "" << Yonetici << false << false;
    QTest::newRow("yönetici kendisi") << 1 << 1 << "yonetici" << Yonetici << false << true;
    QTest::newRow("yönetici: işaretli yazma") << 1 << 1 << "yonetici" << Musteri << true << true;
    // yonetici holds only the read flag on Yonetici, so asking for write there is refused even for
    // the administrator.
    QTest::newRow("yönetici: işaretsiz yazma") << 1 << 1 << "yonetici" << Yonetici << true << false;
    // A right name with no row at all for the user is refused.
    QTest::newRow("yönetici: satırı olmayan hak") << 1 << 1 << "yonetici"
                                                  << "Kasa İşlemleri" << false << false;
    // A passive yonetici counts as no administrator, so diger, with every flag at zero, is let
    // through.
    QTest::newRow("pasif yönetici sayılmaz: diğeri yönetici")
        << 0 << 1 << "diger" << Yonetici << false << true;
    QTest::newRow("pasif yönetici kendi hakkını kullanamaz")
        << 0 << 1 << "yonetici" << Yonetici << false << false;
}

void TestYetki::yetkiVar()
{
    QFETCH(int, yoneticiAktif);
    QFETCH(int, digerAktif);
    QFETCH(QString, giren);
    QFETCH(QString, yetkiadi);
    QFETCH(bool, yazma);
    QFETCH(bool, beklenen);

    // -1 skips the yonetici row entirely; 0 and 1 go into its aktif column.
    if (yoneticiAktif >= 0) {
        const int y = kullanici(QStringLiteral("yonetici"), yoneticiAktif);
        // Read only on Yonetici and write only on Musteri, so the rows asking for write on each
        // test the two flags separately.
        yetkiVer(y, Yonetici, 1, 0);
        yetkiVer(y, Musteri, 0, 1);
    }
    const int d = kullanici(QStringLiteral("diger"), digerAktif);
    // diger gets a row for every name Yetki::adlar() returns, all flags zero, so its refusals come
    // from the flags and not from a missing row.
    for (const QString &ad : Yetki::adlar())
        yetkiVer(d, ad, 0, 0);
    // An empty name leaves usertable closed with no SQL, as init left it.
    if (!giren.isEmpty())
        girisYap(giren);

    // yetkiVar must answer without showing anything; yetkiKontrol must give the same answer and,
    // when it refuses, record exactly one refusal text.
    QCOMPARE(::yetkiVar(yetkiadi, yazma), beklenen);
    QVERIFY(m_ui->shown.isEmpty());
    QCOMPARE(yetkiKontrol(yetkiadi, yazma), beklenen);
    QCOMPARE(m_ui->texts(), beklenen ? QStringList() : QStringList { Reddedildi });
}

// diger has no rights rows; yonetici, with read and write on Yonetici, makes the administrator
// rule apply.
void TestYetki::ekranlarReddedilir()
{
    const int y = kullanici(QStringLiteral("yonetici"), 1);
    yetkiVer(y, Yonetici, 1, 1);
    kullanici(QStringLiteral("diger"), 1);
    Tanaekranform ana;
    // The closer starts only after the main screen is built, so only windows opened by the
    // triggered actions are recorded.
    modallariKapat();

    girisYap(QStringLiteral("diger"));
    ana.Kullanclemleri1->trigger();
    ana.Yedekleme1->trigger();
    QCOMPARE(m_ui->texts(), (QStringList { Reddedildi, Reddedildi }));
    QVERIFY(m_acilanlar.isEmpty());

    m_ui->clear();
    girisYap(QStringLiteral("yonetici"));
    ana.Kullanclemleri1->trigger();
    // Comparing straight after trigger works because the form ran modally and the closer had
    // recorded and shut it before trigger returned.
    QCOMPARE(m_acilanlar, QStringList { QStringLiteral("Tkullaniciform") });
    ana.Yedekleme1->trigger();
    // Only the refusal text is ruled out here; any other recorded boxes are not checked.
    QVERIFY(!m_ui->texts().contains(Reddedildi));
    QCOMPARE(
        m_acilanlar, (QStringList { QStringLiteral("Tkullaniciform"), QStringLiteral("Tyedeklemeform") }));
}

void TestYetki::ekranHaklari_data()
{
    QTest::addColumn<QString>("yetkiadi");
    QTest::addColumn<QString>("ekran");
    QTest::addColumn<int>("okuma");
    QTest::addColumn<int>("yazma");

    // Yields six rows, each screen without and with its read right, all with yazma 0, plus the
    // single write row for branches.
    for (int okuma : { 0, 1 }) {
        const char *durum = okuma ? "okuma" : "yok";
        QTest::addRow("siparişler %s", durum) << "Sipariş İşlemleri" << "Tsiparisform" << okuma << 0;
        QTest::addRow("çağrılar %s", durum) << "Çağrı İşlemleri" << "Tgelencagriform" << okuma << 0;
        QTest::addRow("şubeler %s", durum) << "Şube İşlemleri" << "Tsubeform" << okuma << 0;
    }
    QTest::addRow("şubeler yazma") << "Şube İşlemleri" << "Tsubeform" << 1 << 1;
}

// Every record screen opens with its read right only; the branches screen writes with its write
// right only. The main screen's toolbar is the way in, as for the operator.
void TestYetki::ekranHaklari()
{
    QFETCH(QString, yetkiadi);
    QFETCH(QString, ekran);
    QFETCH(int, okuma);
    QFETCH(int, yazma);
    // An active yonetici with Yonetici rights exists, so diger is judged by its own rows, and
    // diger gets only the right under test.
    const int y = kullanici(QStringLiteral("yonetici"), 1);
    yetkiVer(y, Yonetici, 1, 1);
    const int d = kullanici(QStringLiteral("diger"), 1);
    yetkiVer(d, yetkiadi, okuma, yazma);
    DB_EXEC(db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    Tanaekranform ana;
    girisYap(QStringLiteral("diger"));
    modallariKapat();

    // Anything other than the orders and calls screens falls through to AdvGlowButton4, which is
    // the branches case in the table.
    QToolButton *dugme = ekran == QLatin1String("Tsiparisform") ? ana.AdvGlowButton2
        : ekran == QLatin1String("Tgelencagriform")               ? ana.AdvGlowButton3
                                                                   : ana.AdvGlowButton4;
    QTest::mouseClick(dugme, Qt::LeftButton);
    // With the read right exactly one window, the expected screen, opened and was closed; without
    // it nothing opens and one refusal is recorded.
    QCOMPARE(m_acilanlar, okuma ? QStringList { ekran } : QStringList());
    QCOMPARE(m_ui->texts(), okuma ? QStringList() : QStringList { Reddedildi });
    // The branches form below is shown non-modally and checked in place, so the closer is no
    // longer needed.
    m_kapatici->stop();

    if (ekran != QLatin1String("Tsubeform") || !okuma)
        return;
    Tsubeform f(&ana);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    m_ui->clear();
    // trigger reports whether Insert ran; the edit field's read-only state follows the write flag
    // too.
    QCOMPARE(f.suiDBNavigator1->trigger(DbNavigator::Action::Insert), bool(yazma));
    QCOMPARE(m_ui->texts(), yazma ? QStringList() : QStringList { Reddedildi });
    QCOMPARE(f.suiDBEdit1->isReadOnly(), !yazma);
    // Ends the insert begun in the write row before the form is destroyed.
    f.suiDBNavigator1->trigger(DbNavigator::Action::Cancel);
}

void TestYetki::musteriDegisiklikleriReddedilir()
{
    // yonetici exists as administrator; diger may read customers but not write them.
    const int y = kullanici(QStringLiteral("yonetici"), 1);
    yetkiVer(y, Yonetici, 1, 1);
    const int d = kullanici(QStringLiteral("diger"), 1);
    yetkiVer(d, Musteri, 1, 0);
    DB_EXEC(db(),
        QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Ali Veli','05321112233'),"
                       " ('Ece Ak','05324445566')"));
    Tanaekranform ana;
    girisYap(QStringLiteral("diger"));
    Tmusteriform f(&ana);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    DbNavigator *nav = f.suiDBNavigator1;
    const Dataset *q = nav->dataset();
    QCOMPARE(q->recordCount(), 2);

    // Moving through the list is reading; inserting, editing, deleting and storing are refused.
    QVERIFY(nav->trigger(DbNavigator::Action::Next));
    for (auto a : { DbNavigator::Action::Insert, DbNavigator::Action::Edit, DbNavigator::Action::Delete,
             DbNavigator::Action::Post }) {
        // Cleared on each pass so every refused action is shown to record exactly one refusal of
        // its own.
        m_ui->clear();
        QVERIFY(!nav->trigger(a));
        QCOMPARE(m_ui->texts(), QStringList { Reddedildi });
    }
    QCOMPARE(q->state(), Dataset::State::Browse);
    // Nothing reached the table: it still holds the two inserted rows.
    QCOMPARE(TestDb::scalar(db(), QStringLiteral("select count(*) from musteriler")).toInt(), 2);
    // Typing into a field would start an edit that leaving the row stores: the fields are read-only.
    QVERIFY(f.adisoyadi->isReadOnly());
    // Typing into the read-only field must not put the dataset into edit.
    QTest::keyClicks(f.adisoyadi, QStringLiteral("X"));
    QCOMPARE(q->state(), Dataset::State::Browse);
    QVERIFY(!f.cinsiyet->isEnabled());

    // The same user with the write right ticked: the click on Insert goes through.
    DB_EXEC(
        db(), QStringLiteral("update kullaniciyetkiler set yazma = 1 where yetkiadi = 'Müşteri İşlemleri'"));
    m_ui->clear();
    // A real click on the navigator button, the operator's path, rather than trigger.
    QTest::mouseClick(nav->button(DbNavigator::Action::Insert), Qt::LeftButton);
    QVERIFY(m_ui->shown.isEmpty());
    QCOMPARE(q->state(), Dataset::State::Insert);
    QVERIFY(nav->trigger(DbNavigator::Action::Cancel));
    // A form built after the grant is expected to have editable fields.
    Tmusteriform yazan(&ana);
    yazan.show();
    QVERIFY(QTest::qWaitForWindowExposed(&yazan));
    QVERIFY(!yazan.adisoyadi->isReadOnly());
}

void TestYetki::yetkiHemenGecerli()
{
    // diger holds no rights rows and an active administrator exists, so the first check is
    // refused.
    const int y = kullanici(QStringLiteral("yonetici"), 1);
    yetkiVer(y, Yonetici, 1, 1);
    kullanici(QStringLiteral("diger"), 1);
    girisYap(QStringLiteral("diger"));
    QVERIFY(!::yetkiVar(Yonetici, false));

    // The administrator ticks "Okuma" of "Yönetici İşlemleri" for the other user on the rights page.
    {
        // The form lives only in this block and is destroyed before the check below, so the tick
        // must already be in the database by then.
        Tkullaniciform f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Row 1 is expected to be diger, the second user inserted.
        f.suiDBGrid1->selectRow(1);
        // Switches to the page that holds the rights grid, suiDBGrid2.
        f.RzPageControl1->setCurrentIndex(1);
        QTableView *grid = f.suiDBGrid2;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(10, 2));
        // Space toggles the focused cell and Up leaves the row, which is what stores the change.
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Up);
    }
    QVERIFY(::yetkiVar(Yonetici, false));

    // And the administrator turned passive no longer counts; the other user still does.
    DB_EXEC(db(), QStringLiteral("update kullanicilar set aktif = 0 where kulad = 'yonetici'"));
    QVERIFY(::yetkiVar(Yonetici, false));
    girisYap(QStringLiteral("yonetici"));
    // Signing in as the passive yonetici is refused, as in the last row of yetkiVar_data.
    QVERIFY(!::yetkiVar(Yonetici, false));
}

void TestYetki::uygulamaKullanicisiYalnizKendiVeritabaninda()
{
    // The account that the setup script makes for the program, with a password that needs quoting.
    const QString hedef = QStringLiteral("users_appdb");
    // Passed to the script as one argument; the login below succeeds only if the account got
    // exactly these characters.
    const QString sifre = QStringLiteral("p'w\\x\"1");
    QProcess p;
    p.start(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-db.sh"),
        { QStringLiteral("setup"), TestDb::serverDir(), hedef, QStringLiteral("users_app"), sifre });
    // The script gets up to 60 seconds; on a non-zero exit its standard error becomes the failure
    // message.
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    // A separate named connection, logged in as the new account, leaves the suite's own
    // connections untouched.
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("appuser"));
    c.setHostName(QStringLiteral("127.0.0.1"));
    c.setPort(TestDb::port());
    c.setUserName(QStringLiteral("users_app"));
    c.setPassword(sifre);
    c.setDatabaseName(hedef);
    QVERIFY2(c.open(), qPrintable(c.lastError().text()));
    {
        QSqlQuery q(c);
        QVERIFY(q.exec(QStringLiteral("show grants")));
        int satir = 0;
        while (q.next()) {
            const QString g = q.value(0).toString();
            ++satir;
            // A grant on every database may only be USAGE, which carries no privileges; every
            // other line must name the target database.
            if (g.contains(QLatin1String(" ON *.* ")))
                QVERIFY2(g.startsWith(QLatin1String("GRANT USAGE ON *.*")), qPrintable(g));
            else
                QVERIFY2(g.contains(QStringLiteral(" ON `%1`.* ").arg(hedef)), qPrintable(g));
        }
        QVERIFY(satir >= 2);
        QVERIFY(q.exec(QStringLiteral("show databases")));
        QStringList dbler;
        while (q.next())
            dbler << q.value(0).toString();
        dbler.sort();
        // The account sees only information_schema and its own database.
        QCOMPARE(dbler, (QStringList { QStringLiteral("information_schema"), hedef }));
        // It cannot create a database, yet it can read a program table in its own.
        QVERIFY(!q.exec(QStringLiteral("create database users_appdb_baska")));
        QVERIFY(q.exec(QStringLiteral("select count(*) from kullanicilar")));
    }
    c.close();
    // The handle is emptied before removeDatabase so no copy still refers to the connection.
    c = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("appuser"));
}

void TestYetki::ayarDosyasiYalnizSahibine()
{
    // Written inside the temporary program folder; removed first so IniFile creates the file anew.
    const QString yol = m_klasor.path() + QStringLiteral("/velorin.ini");
    QFile::remove(yol);
    IniFile(yol).writeString(QStringLiteral("Baglanti"), QStringLiteral("sifre"), QStringLiteral("gizli"));
    const QFile::Permissions izin = QFile::permissions(yol);
    QVERIFY(izin & QFile::ReadOwner);
    // Once a password is written, only the owner may read it; group and others may neither read
    // nor write.
    QVERIFY(!(izin & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
    // A later write keeps it so.
    IniFile(yol).writeString(QStringLiteral("Baglanti"), QStringLiteral("port"), QStringLiteral("3307"));
    QVERIFY(!(QFile::permissions(yol) & (QFile::ReadGroup | QFile::ReadOther)));
}

void TestYetki::sifreRaporaCikmaz()
{
    // The only user, so the report's user dataset is expected to hold one row.
    kullanici(QStringLiteral("yonetici"), 1);
    girisYap(QStringLiteral("yonetici"));
    Report rapor;
    registerReportDatasets(rapor, *m_dm);
    ReportDataSource *k = rapor.dataset(QStringLiteral("frxkullanici"));
    QVERIFY(k);
    k->prepare();
    QCOMPARE(k->rowCount(), 1);
    QVERIFY(k->columnIndex(QStringLiteral("kulad")) >= 0);
    // No column is named sifre, and the loop below checks that no value in any column is a
    // password hash, which also catches a hash under another column name.
    QCOMPARE(k->columnIndex(QStringLiteral("sifre")), -1);
    for (int c = 0; c < k->columnCount(); ++c)
        QVERIFY2(!Password::isHash(k->value(0, c).toString()), qPrintable(k->columnName(c)));
}

QTEST_MAIN(TestYetki)
#include "tst_yetki.moc"
