// The users screen driven through its controls: creating and editing users, the password kept
// as a hash and never shown, refused duplicates, the search and its persistence, the rights page.
#include "datamodule.h"
#include "dbgrid.h"
#include "kullaniciislemleri.h"
#include "password.h"
#include "scriptedui.h"
#include "testdb.h"
#include "yetki.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace
{
// Name of the test database handed to TestDb; initTestCase recreates it once, and init only
// empties its tables before each test.
const QString Db = QStringLiteral("users_screen");

// Builds a QStringList from UTF-8 literals, so expected names with Turkish letters or quotes
// compare equal to what the dataset returns; an empty list gives an empty QStringList.
QStringList liste(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}
} // namespace

// Each test adds its own users directly in the database, opens a fresh users screen, drives it
// through clicks, keys and typed text, and checks both what the screen shows and what was stored.
class TestKullaniciIslemleri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void kaydet_data();
    void kaydet();
    void alanlarSeciliKullaniciyiIzler();
    void arama_data();
    void arama();
    void aramaSonrakiAcilistaGecerli();
    void islevTuslariDugmeleriBasarEscKapatir();
    void yetkiSayfasi();
    void yetkiKapanirkenSaklanir();

private:
    QSqlDatabase db() { return TestDb::open(Db); }
    // Inserts a user the way the screen would store one: the password as a hash, yetki '1'.
    // Returns the new id. A failed insert stops the whole run, since no test means anything
    // without its rows.
    int kullaniciEkle(const QString &adsoyad, const QString &kulad, const QString &sifre, int aktif);
    // The caller owns the shown form; an unexposed window only warns, and later checks then fail
    // on their own.
    std::unique_ptr<Tkullaniciform> ac();
    // Replaces the whole text of a line edit as a user would.
    static void yaz(QLineEdit *e, const QString &text);
    QVariant deger(const QString &sql) { return TestDb::scalar(db(), sql); }

    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Tdm> m_dm;
};

// The data module is pointed at the test database before any screen is opened; both objects live
// for the whole run.
void TestKullaniciIslemleri::initTestCase()
{
    TestDb::recreate(Db);
    m_ui = std::make_unique<ScriptedUi>();
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(Db));
}

// Released in the reverse order of creation.
void TestKullaniciIslemleri::cleanupTestCase()
{
    m_dm.reset();
    m_ui.reset();
}

// Closing the datasets and clearing their SQL drops a search a previous test left behind, which
// would otherwise still filter the list (see aramaSonrakiAcilistaGecerli). The save mode is read
// through the class, not a form, so it outlives each form and is reset here too.
void TestKullaniciIslemleri::init()
{
    TestDb::clearTables(db());
    for (Dataset *d : { &m_dm->kullanicitable, &m_dm->kullaniciyetki, &m_dm->usertable }) {
        d->close();
        d->clearSql();
    }
    Tkullaniciform::setKayitModu(Tkullaniciform::Yok);
    m_ui->clear();
}

int TestKullaniciIslemleri::kullaniciEkle(
    const QString &adsoyad, const QString &kulad, const QString &sifre, int aktif)
{
    QSqlQuery q(db());
    q.prepare(
        QStringLiteral("insert into kullanicilar (adsoyad,kulad,sifre,aktif,yetki) values (?,?,?,?,'1')"));
    q.addBindValue(adsoyad);
    q.addBindValue(kulad);
    q.addBindValue(Password::hash(sifre));
    q.addBindValue(aktif);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    // The id is needed where a test must pick or recognise one user, as in yetkiSayfasi.
    return q.lastInsertId().toInt();
}

std::unique_ptr<Tkullaniciform> TestKullaniciIslemleri::ac()
{
    auto f = std::make_unique<Tkullaniciform>();
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("users screen not exposed");
    return f;
}

// Select-all and Delete first, so the typed text replaces what the field held instead of being
// added to it.
void TestKullaniciIslemleri::yaz(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Key by key where the keyboard has the keys; Turkish letters arrive as an input method
    // commits them.
    bool ascii = true;
    // An empty text stays on the key path and types nothing, leaving the field empty; the "boş
    // şifre" row depends on that.
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(e, text);
        return;
    }
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(e, &ev);
}

// Each row picks a mode, types into the four fields, presses "KAYDET", and names the single
// message expected, the row count afterwards, and how the stored user must look. A refused save
// has an empty girisSifresi and aktif -1, which is never compared.
void TestKullaniciIslemleri::kaydet_data()
{
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("arama"); // searched before the action (null: no search)
    QTest::addColumn<QString>("adsoyad");
    QTest::addColumn<QString>("kulad");
    QTest::addColumn<QString>("sifre"); // typed into "Şifre"
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<int>("kullanicilar");
    QTest::addColumn<QString>("girisSifresi"); // signs the stored kulad in (empty: nothing stored)
    QTest::addColumn<int>("aktif");
    QTest::addColumn<bool>("kaydetAcik");

    // The modes are stored as ints so they fit a data column; kaydet compares against them again.
    const int yeni = Tkullaniciform::Yeni, duz = Tkullaniciform::Duzenle;
    const QString kaydedildi = QStringLiteral("Kullanıcı Bilgileri Kaydedildi");
    const QString guncellendi = QStringLiteral("Kullanıcı Bilgileri Güncellendi");
    const QString kullaniliyor = QStringLiteral("Bu kullanıcı adı kullanılıyor");
    // Before each row: "Ali Veli" ali/eski1 (selected) and "Ayşe Kaya" ayse/eski2, both active.
    QTest::newRow("yeni") << yeni << QString() << "Can Demir"
                          << "can"
                          << "parola123"
                          << "AKTİF" << kaydedildi << 3 << "parola123" << 1 << false;
    // Edits the selected "Ali Veli" in place: the count stays 2 and the row is found by its new
    // name "ali2".
    QTest::newRow("düzenle") << duz << QString() << "Ali Veli Han"
                             << "ali2"
                             << "yeni1"
                             << "PASİF" << guncellendi << 2 << "yeni1" << 0 << false;
    // An empty password field keeps the stored hash, so "eski1" still signs in.
    QTest::newRow("boş şifre eskisini korur") << duz << QString() << "Ali Veli"
                                              << "ali"
                                              << ""
                                              << "AKTİF" << guncellendi << 2 << "eski1" << 1 << false;
    // Only "AKTİF" as typed stores 1; the lowercase "aktif" stores 0.
    QTest::newRow("küçük harf aktif 0 saklar") << yeni << QString() << "Can Demir"
                                               << "can"
                                               << "p"
                                               << "aktif" << kaydedildi << 3 << "p" << 0 << false;
    // The field takes at most 12 characters, so of 15 typed only "123456789012" is stored and
    // verified.
    QTest::newRow("15 karakterlik şifrenin 12'si")
        << yeni << QString() << "Can Demir"
        << "can"
        << "123456789012345"
        << "AKTİF" << kaydedildi << 3 << "123456789012" << 1 << false;
    // Refused duplicate: nothing is written and "KAYDET" stays enabled so the fields can be
    // corrected.
    QTest::newRow("yeni, adı kullanılıyor") << yeni << QString() << "Başka"
                                            << "ayse"
                                            << "p"
                                            << "AKTİF" << kullaniliyor << 2 << "" << -1 << true;
    // "AYSE" clashes with the existing "ayse", so the check ignores letter case.
    QTest::newRow("düzenle, adı kullanılıyor (harf büyüklüğü)")
        << duz << QString() << "Ali Veli"
        << "AYSE"
        << "p"
        << "AKTİF" << kullaniliyor << 2 << "" << -1 << true;
    // The search leaves the list empty, so editing has no user to act on.
    QTest::newRow("boş listede düzenle") << duz << "bulunmaz"
                                         << "Yeni Biri"
                                         << "yenibiri"
                                         << "p"
                                         << "AKTİF"
                                         << "Lütfen bir kullanıcı seçiniz" << 2 << "" << -1 << true;
}

void TestKullaniciIslemleri::kaydet()
{
    QFETCH(int, mod);
    QFETCH(QString, arama);
    QFETCH(QString, adsoyad);
    QFETCH(QString, kulad);
    QFETCH(QString, sifre);
    QFETCH(QString, durum);
    QFETCH(QString, mesaj);
    QFETCH(int, kullanicilar);
    QFETCH(QString, girisSifresi);
    QFETCH(int, aktif);
    QFETCH(bool, kaydetAcik);

    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("eski1"), 1);
    kullaniciEkle(QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("eski2"), 1);
    auto f = ac();
    // "KAYDET" stays disabled until a mode is chosen.
    QVERIFY(!f->RzGroup1Items2->isEnabled());
    // A null text means no search; an empty text would still be a search.
    if (!arama.isNull()) {
        yaz(f->RzEdit28, arama);
        QTest::mouseClick(f->XiButton1, Qt::LeftButton);
        // Each row's search text matches nobody, so the list must be empty before the action.
        QCOMPARE(m_dm->kullanicitable.recordCount(), 0);
    }
    QTest::mouseClick(mod == Tkullaniciform::Yeni ? f->RzGroup1Items0 : f->RzGroup1Items1, Qt::LeftButton);
    QVERIFY(f->RzGroup1Items2->isEnabled());
    yaz(f->suiEdit1, adsoyad);
    yaz(f->suiEdit2, kulad);
    yaz(f->suiEdit3, sifre);
    // The status is typed into the combo's editor, so texts outside its list are stored as typed
    // too.
    yaz(f->suiComboBox1->lineEdit(), durum);
    // Cleared so only what the save says is compared.
    m_ui->clear();
    QTest::mouseClick(f->RzGroup1Items2, Qt::LeftButton);

    QCOMPARE(m_ui->texts(), QStringList { mesaj });
    QCOMPARE(m_ui->last().kind, QStringLiteral("info"));
    QCOMPARE(f->RzGroup1Items2->isEnabled(), kaydetAcik);
    QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar")).toInt(), kullanicilar);
    // Refused rows: both original users must still hold their original names and user names.
    if (girisSifresi.isEmpty()) {
        // Refused: nothing changed.
        QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar where kulad in ('ali','ayse')"
                                      " and adsoyad in ('Ali Veli','Ayşe Kaya')"))
                     .toInt(),
            2);
        return;
    }
    QSqlQuery q(db());
    q.prepare(QStringLiteral("select adsoyad, sifre, aktif, yetki from kullanicilar where kulad = ?"));
    q.addBindValue(kulad);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), adsoyad);
    // The stored password is a hash, never the plain text, and it must still verify against the
    // expected password.
    QVERIFY(Password::isHash(q.value(1).toString()));
    QVERIFY(Password::verify(girisSifresi, q.value(1).toString()));
    QCOMPARE(q.value(2).toInt(), aktif);
    QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
    // The stored row is the current one, and its password is not shown.
    QCOMPARE(m_dm->kullanicitable.asString(QStringLiteral("kulad")), kulad);
    // After a save the password field is blank, so the hash never reaches the screen.
    QVERIFY(f->suiEdit3->text().isEmpty());
}

void TestKullaniciIslemleri::alanlarSeciliKullaniciyiIzler()
{
    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("eski1"), 1);
    kullaniciEkle(QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("eski2"), 0);
    auto f = ac();
    // The password is masked and limited to 12 characters, the same cut the "15 karakterlik" row
    // relies on.
    QCOMPARE(f->suiEdit3->echoMode(), QLineEdit::Password);
    QCOMPARE(f->suiEdit3->maxLength(), 12);
    QCOMPARE(f->suiEdit1->text(), QStringLiteral("Ali Veli"));
    QCOMPARE(f->suiComboBox1->currentText(), QStringLiteral("AKTİF"));

    // "YENİ KULLANICI" and then a click on another row: the fields come from that row, and
    // "KAYDET" then stores a new user with them (a new user name needed).
    QTest::mouseClick(f->RzGroup1Items0, Qt::LeftButton);
    QVERIFY(f->suiEdit1->text().isEmpty());
    DbGrid *grid = f->suiDBGrid1;
    // The click lands in the middle of a cell of the second row, as a user would select it.
    const QRect satir2 = grid->visualRect(grid->model()->index(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, satir2.center());
    QCOMPARE(f->suiEdit1->text(), QStringLiteral("Ayşe Kaya"));
    QCOMPARE(f->suiEdit2->text(), QStringLiteral("ayse"));
    // The selected user's password is never loaded into the field.
    QVERIFY(f->suiEdit3->text().isEmpty());
    QCOMPARE(f->suiComboBox1->currentText(), QStringLiteral("PASİF"));
    // A new user name is needed because "ayse" exists; the status PASİF taken from the row is
    // stored as 0.
    yaz(f->suiEdit2, QStringLiteral("ayse2"));
    QTest::mouseClick(f->RzGroup1Items2, Qt::LeftButton);
    QCOMPARE(m_ui->last().text, QStringLiteral("Kullanıcı Bilgileri Kaydedildi"));
    QCOMPARE(
        deger(QStringLiteral("select aktif from kullanicilar where kulad='ayse2' and adsoyad='Ayşe Kaya'"))
            .toInt(),
        0);
}

// The expected names are listed in insertion order. The search matches anywhere in the name
// regardless of case, "%" still acts as a wildcard, and quotes and backslashes match only
// themselves.
void TestKullaniciIslemleri::arama_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QStringList>("bulunan");
    QTest::newRow("üç harf, her yerde") << "ali" << liste({ "Ali Veli", "Kemal Ali", "ALİ Işık" });
    QTest::newRow("çift tırnak") << "\"" << liste({ "Jan \"Kaptan\" Ak" });
    QTest::newRow("tek tırnak") << "O'N" << liste({ "Ece O'Neil" });
    QTest::newRow("tırnak ve ters bölü") << "\\' or 1=1 -- " << QStringList();
    QTest::newRow("joker %") << "K%p" << liste({ "Jan \"Kaptan\" Ak" });
    // The nameless user added in arama is left out even with an empty search.
    QTest::newRow("boş metin: adı olan herkes")
        << "" << liste({ "Ali Veli", "Kemal Ali", "ALİ Işık", "Jan \"Kaptan\" Ak", "Ece O'Neil" });
}

void TestKullaniciIslemleri::arama()
{
    QFETCH(QString, metin);
    QFETCH(QStringList, bulunan);
    int n = 0;
    // User names k1 to k5 keep every row unique.
    for (const char *ad : { "Ali Veli", "Kemal Ali", "ALİ Işık", "Jan \"Kaptan\" Ak", "Ece O'Neil" })
        kullaniciEkle(QString::fromUtf8(ad), QStringLiteral("k%1").arg(++n), QStringLiteral("x"), 1);
    // A user with no name; the list shows it before a search (6 rows) but no search returns it.
    DB_EXEC(db(), QStringLiteral("insert into kullanicilar (kulad) values ('adsiz')"));
    auto f = ac();
    QCOMPARE(m_dm->kullanicitable.recordCount(), 6);
    yaz(f->RzEdit28, metin);
    QTest::mouseClick(f->XiButton1, Qt::LeftButton);
    QCOMPARE(m_ui->count(QStringLiteral("error")), 0);
    QStringList adlar;
    for (int i = 0; i < m_dm->kullanicitable.recordCount(); ++i)
        adlar << m_dm->kullanicitable.valueAt(i, QStringLiteral("adsoyad")).toString();
    QCOMPARE(adlar, bulunan);
    // The search changed no row.
    QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar")).toInt(), 6);
}

void TestKullaniciIslemleri::aramaSonrakiAcilistaGecerli()
{
    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("x"), 1);
    kullaniciEkle(QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("x"), 1);
    {
        auto f = ac();
        yaz(f->RzEdit28, QStringLiteral("Kay"));
        QTest::mouseClick(f->XiButton1, Qt::LeftButton);
        f->close();
    }
    // A user added meanwhile and the list closed: reopening still searches the same text.
    kullaniciEkle(QStringLiteral("Okay Demir"), QStringLiteral("okay"), QStringLiteral("x"), 1);
    // Closing forces a new query on reopening: it must find both "Ayşe Kaya" and the newly added
    // "Okay Demir", and no other user.
    m_dm->kullanicitable.close();
    auto f = ac();
    QCOMPARE(m_dm->kullanicitable.recordCount(), 2);
    QCOMPARE(f->suiEdit1->text(), QStringLiteral("Ayşe Kaya"));
}

void TestKullaniciIslemleri::islevTuslariDugmeleriBasarEscKapatir()
{
    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("x"), 1);
    auto f = ac();
    // F2 before F1 or F3: "KAYDET" is not enabled, nothing happens.
    QTest::keyClick(f->suiEdit1, Qt::Key_F2);
    // With no mode chosen F2 shows nothing and changes nothing.
    QCOMPARE(Tkullaniciform::kayitModu(), int(Tkullaniciform::Yok));
    QVERIFY(m_ui->shown.isEmpty());

    // F1 is "YENİ KULLANICI": empty fields; F2 stores the new user, from any field.
    QTest::keyClick(f->suiEdit1, Qt::Key_F1);
    QCOMPARE(Tkullaniciform::kayitModu(), int(Tkullaniciform::Yeni));
    QVERIFY(f->suiEdit1->text().isEmpty());
    QVERIFY(f->RzGroup1Items2->isEnabled());
    yaz(f->suiEdit1, QStringLiteral("Ayşe Kaya"));
    yaz(f->suiEdit2, QStringLiteral("ayse"));
    yaz(f->suiEdit3, QStringLiteral("gizli"));
    // F2 works from the password field as well as the others.
    QTest::keyClick(f->suiEdit3, Qt::Key_F2);
    QCOMPARE(m_ui->texts(QStringLiteral("info")), QStringList { QStringLiteral("Kullanıcı Bilgileri Kaydedildi") });
    QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar where kulad='ayse'")).toInt(), 1);
    // After a successful new user, "KAYDET" is disabled again until another mode is chosen.
    QVERIFY(!f->RzGroup1Items2->isEnabled());

    // F3 is "KULLANICI DÜZENLE".
    QTest::keyClick(f->suiDBGrid1, Qt::Key_F3);
    QCOMPARE(Tkullaniciform::kayitModu(), int(Tkullaniciform::Duzenle));
    QVERIFY(f->RzGroup1Items2->isEnabled());

    // Escape from the combo closes the screen without saving the edit, so the count stays 2.
    QTest::keyClick(f->suiComboBox1, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar")).toInt(), 2);
}

void TestKullaniciIslemleri::yetkiSayfasi()
{
    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("x"), 1);
    const int ayse
        = kullaniciEkle(QStringLiteral("Ayşe Kaya"), QStringLiteral("ayse"), QStringLiteral("x"), 1);
    auto f = ac();
    QCOMPARE(f->RzPageControl1->tabText(1), QStringLiteral("Kullanıcı Yetkileri"));
    // Rights are shown for the current row; selecting row 1 makes Ayşe's the user.
    f->suiDBGrid1->selectRow(1);
    QCOMPARE(m_dm->kullanicitable.value(QStringLiteral("id")).toInt(), ayse);
    f->RzPageControl1->setCurrentIndex(1);
    // Showing the page first creates the rights rows and says so once.
    QCOMPARE(m_ui->texts(), QStringList { QStringLiteral("Yetkiler Sisteme Başarı ile Yüklendi") });

    QCOMPARE(f->Label39->text(), QStringLiteral("Yetkileri gösterilen kullanıcı: Ayşe Kaya (ayse)"));

    // A row per right in the given order, nothing ticked.
    QSqlQuery q(db());
    QVERIFY(
        q.exec(QStringLiteral("select kulid, yetkiadi, okuma, yazma from kullaniciyetkiler order by Id")));
    QStringList adlar;
    while (q.next()) {
        QCOMPARE(q.value(0).toInt(), ayse);
        // A zero sum means both the read and the write box are unticked.
        QCOMPARE(q.value(2).toInt() + q.value(3).toInt(), 0);
        adlar << q.value(1).toString();
    }
    QCOMPARE(adlar, Yetki::adlar());
    QTableView *grid = f->suiDBGrid2;
    QCOMPARE(grid->model()->rowCount(), Yetki::adlar().size());
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Müşteri İşlemleri"));
    // Rights that nothing checks say so; the screens' rights do not.
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Fatura İşlemleri (kullanılmıyor)"));
    QCOMPARE(grid->model()->index(10, 1).data().toString(), QStringLiteral("Yönetici İşlemleri"));
    QCOMPARE(grid->model()->index(11, 1).data().toString(), QStringLiteral("Ürün İşlemleri"));
    QCOMPARE(grid->model()->index(12, 1).data().toString(), QStringLiteral("Sipariş İşlemleri"));

    // Space ticks the current cell's box; the row is stored when it is left.
    grid->setFocus();
    // Column 3 is the write box, column 2 the read box.
    grid->setCurrentIndex(grid->model()->index(0, 3)); // "Müşteri İşlemleri", "Yazma"
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Ticking only changes the row being edited; the database still holds 0.
    QCOMPARE(deger(QStringLiteral("select yazma from kullaniciyetkiler where yetkiadi='Müşteri İşlemleri'"))
                 .toInt(),
        0);
    // Leaving the row stores it.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(deger(QStringLiteral("select yazma from kullaniciyetkiler where yetkiadi='Müşteri İşlemleri'"))
                 .toInt(),
        1);
    QCOMPARE(deger(QStringLiteral("select okuma from kullaniciyetkiler where yetkiadi='Müşteri İşlemleri'"))
                 .toInt(),
        0);

    // Showing the page again shows the rows; nothing is created twice.
    m_ui->clear();
    // Showing the page again with every right already present creates nothing and says nothing.
    f->RzPageControl1->setCurrentIndex(0);
    f->RzPageControl1->setCurrentIndex(1);
    QVERIFY(m_ui->shown.isEmpty());
    QCOMPARE(deger(QStringLiteral("select count(*) from kullaniciyetkiler")).toInt(), Yetki::adlar().size());
    QCOMPARE(grid->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // A user who has some of the rows gets only the missing ones, and the message with them.
    QSqlQuery sil(db());
    // With one right missing, the next showing adds only that one, says so, and keeps the earlier
    // tick.
    QVERIFY(sil.exec(QStringLiteral("delete from kullaniciyetkiler where yetkiadi = 'Rapor İşlemleri'")));
    f->RzPageControl1->setCurrentIndex(0);
    f->RzPageControl1->setCurrentIndex(1);
    QCOMPARE(m_ui->texts(), QStringList { QStringLiteral("Yetkiler Sisteme Başarı ile Yüklendi") });
    QCOMPARE(deger(QStringLiteral("select count(*) from kullaniciyetkiler")).toInt(), Yetki::adlar().size());
    QCOMPARE(deger(QStringLiteral("select yazma from kullaniciyetkiler where yetkiadi='Müşteri İşlemleri'"))
                 .toInt(),
        1);
}

void TestKullaniciIslemleri::yetkiKapanirkenSaklanir()
{
    kullaniciEkle(QStringLiteral("Ali Veli"), QStringLiteral("ali"), QStringLiteral("x"), 1);
    auto f = ac();
    f->RzPageControl1->setCurrentIndex(1);
    QTableView *grid = f->suiDBGrid2;
    grid->setFocus();
    // Row 10 is "Yönetici İşlemleri", as yetkiSayfasi checks.
    grid->setCurrentIndex(grid->model()->index(10, 2)); // "Yönetici İşlemleri", "Okuma"
    QTest::keyClick(grid, Qt::Key_Space);
    // Escape closes the screen with the row still being edited; the tick must be stored before it
    // closes.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(deger(QStringLiteral("select okuma from kullaniciyetkiler where yetkiadi='Yönetici İşlemleri'"))
                 .toInt(),
        1);
}

QTEST_MAIN(TestKullaniciIslemleri)
#include "tst_kullaniciislemleri.moc"
