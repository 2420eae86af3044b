// Hostile text typed into every text input of every screen, then the screens' own actions:
// statements keep their shape, the database keeps its tables and rows, nothing crashes, and what
// a screen stores is exactly what was typed.
#include "anaekran.h"
#include "dblookupcombobox.h"
#include "kontrol.h"
#include "datamodule.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "gelencagri.h"
#include "girisekrani.h"
#include "kullaniciislemleri.h"
#include "musteriara.h"
#include "musteriler.h"
#include "password.h"
#include "programsonu.h"
#include "scriptedui.h"
#include "siparisler.h"
#include "subeler.h"
#include "testdb.h"
#include "textutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <memory>

namespace
{

const QString Db = QStringLiteral("users_hostile");

const QStringList Tablolar { QStringLiteral("cagrilar"), QStringLiteral("musteriler"),
    QStringLiteral("siparisler"), QStringLiteral("subeler"), QStringLiteral("kullanicilar"),
    QStringLiteral("kullaniciyetkiler") };

// Types text as an input method commits it: one edit of the control, whatever the characters
// (a NUL, a lone control character, emoji, thousands of characters).
void yaz(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->selectAll();
    QInputMethodEvent ev;
    ev.setCommitString(text);
    QApplication::sendEvent(w, &ev);
}

// The text inputs a user can type into.
QList<QWidget *> girdiler(QWidget *ekran)
{
    QList<QWidget *> out;
    for (QWidget *w : ekran->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
            out << w;
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w); p && !p->isReadOnly())
            out << w;
        else if (auto *t = qobject_cast<QTextEdit *>(w); t && !t->isReadOnly())
            out << w;
    }
    return out;
}

void tikla(QWidget *ekran, const char *ad)
{
    auto *b = ekran->findChild<QAbstractButton *>(QLatin1String(ad));
    QVERIFY2(b, ad);
    // A user cannot press a hidden or disabled button: the flow would test nothing.
    QVERIFY2(b->isVisible(), qPrintable(QStringLiteral("%1 is hidden").arg(QLatin1String(ad))));
    QVERIFY2(b->isEnabled(), qPrintable(QStringLiteral("%1 is disabled").arg(QLatin1String(ad))));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tumEkranlar_data();
    void tumEkranlar();

private:
    QSqlDatabase db() { return TestDb::open(Db); }
    QMap<QString, int> sayilar();
    // Types into every input of the screen, runs its actions, closes it and checks the database:
    // only `yazilan` may have gained a row, and each of them must have, unless an error box
    // said why not.
    void tara(const QString &ad, QWidget *ekran, const QString &metin, const std::function<void()> &eylemler,
        const QStringList &yazilan = {});
    void kullaniciEkrani(const QString &metin);

    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Tdm> m_dm;
    QTemporaryDir m_klasor;
    QStringList m_taranan;
    // Tables a sweep's save was refused for before it was sent (an order of nothing but spaces).
    QStringList m_reddedilen;
};

void TestHostile::initTestCase()
{
    TestDb::recreate(Db);
    m_ui = std::make_unique<ScriptedUi>();
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(Db));
    setProgramKlasoru(m_klasor.path() + QLatin1Char('/'));
    ProgramSonu::setBitirici([] {});
    // No caller-ID port and no automatic backup due; the receipt template beside the program.
    QFile ini(m_klasor.path() + QStringLiteral("/velorin.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Baglanti]\r\ncihaz=\r\n[Program]\r\nsonyedektarih=" + kisaTarih(QDate::currentDate()).toUtf8()
        + "\r\nyedekgun=99\r\n");
    ini.close();
    QDir().mkpath(m_klasor.path() + QStringLiteral("/raporlar"));
    QFile::copy(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar/siparismakbuzu.fr3"),
        m_klasor.path() + QStringLiteral("/raporlar/siparismakbuzu.fr3"));
}

void TestHostile::cleanupTestCase()
{
    qInfo("screens swept: %s", qPrintable(m_taranan.join(QStringLiteral(", "))));
    ProgramSonu::setBitirici({});
    setProgramKlasoru(QString());
    m_dm.reset();
    m_ui.reset();
}

void TestHostile::init()
{
    TestDb::clearTables(db());
    for (Dataset *d :
        { &m_dm->gelencagriquery, &m_dm->musteriquery, &m_dm->istatistikquery, &m_dm->islemquery,
            &m_dm->siparislerquery, &m_dm->subelerquery, &m_dm->kullanicitable, &m_dm->kullaniciyetki,
            &m_dm->usertable, &m_dm->siparisdetayquery, &m_dm->gelencagridetayquery }) {
        d->close();
        if (d->kind() == Dataset::Kind::Table)
            d->clearSql();
    }
    // A little of everything, so that a statement gone wrong would have rows to hurt.
    DB_EXEC(db(),
        QStringLiteral("insert into musteriler (adisoyadi, telefon1, adres1) values ('Ali Veli', "
                       "'05321112233', 'Cad. 1')"));
    DB_EXEC(db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    DB_EXEC(db(),
        QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat)"
                       " values (1, '05321112233', '2024-3-5', '14:22:07', 'CEVAPSIZ', 'L1')"));
    DB_EXEC(db(),
        QStringLiteral("insert into siparisler (musterino, cagrino, tarih, durum, sube, aciklama)"
                       " values (1, 1, '2024-3-5', 'HAZIRLANIYOR', 1, 'pide')"));
    QSqlQuery q(db());
    q.prepare(QStringLiteral("insert into kullanicilar (adsoyad, kulad, sifre, aktif, yetki) values "
                             "('Yönetici', 'yonetici', ?, 1, '1')"));
    q.addBindValue(Password::hash(QStringLiteral("x")));
    QVERIFY(q.exec());
    m_ui->clear();
}

QMap<QString, int> TestHostile::sayilar()
{
    QMap<QString, int> n;
    for (const QString &t : Tablolar)
        n[t] = TestDb::scalar(db(), QStringLiteral("select count(*) from ") + t).toInt();
    for (const char *v : { "mustericagrilari", "siparisdetay" })
        n[QLatin1String(v)]
            = TestDb::scalar(db(), QStringLiteral("select count(*) from ") + QLatin1String(v)).toInt();
    return n;
}

void TestHostile::tumEkranlar_data()
{
    QTest::addColumn<QString>("metin");
    QTest::newRow("tek tırnak") << "'";
    QTest::newRow("çift tırnak") << "\"";
    QTest::newRow("ters tırnak") << "`";
    QTest::newRow("tırnakla koşul") << "' or '1'='1";
    QTest::newRow("çift tırnakla koşul") << "\" or \"\"=\"";
    QTest::newRow("ters bölü") << "\\";
    QTest::newRow("ters bölü ve tırnak, drop") << "\\'; drop table kullanicilar; -- ";
    QTest::newRow("yüzde") << "%";
    QTest::newRow("alt çizgi") << "_";
    QTest::newRow("jokerler kaçışla") << "%_%\\%";
    QTest::newRow("; drop table") << "; drop table musteriler";
    QTest::newRow("Robert'); DROP TABLE") << "Robert'); DROP TABLE subeler;--";
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("yer tutucular") << ":kulad :ara :id ? ?";
    QTest::newRow("yorumlar") << "/* x */ -- y # z";
    QTest::newRow("kaçış dizileri") << "\\0\\n\\Z\\%";
    QTest::newRow("sağdan sola işaretleri")
        << QString::fromUtf8("\u202Elive\u202C \u200F\u05e9\u05dc\u05d5\u05dd\u200F");
    QTest::newRow("emoji") << QString::fromUtf8("😀🍕 👨‍👩‍👧");
    QTest::newRow("çok uzun, tırnakla") << QString(5000, QLatin1Char('x')) + QLatin1Char('\'');
    QTest::newRow("uzun Türkçe") << QString::fromUtf8("ğüşiöçİı\"'").repeated(300);
    QTest::newRow("boşluklar") << "   ";
}

void TestHostile::tara(const QString &ad, QWidget *ekran, const QString &metin,
    const std::function<void()> &eylemler, const QStringList &yazilan)
{
    if (!m_taranan.contains(ad))
        m_taranan << ad;
    const QMap<QString, int> once = sayilar();
    m_ui->clear();
    m_reddedilen.clear();
    ekran->show();
    QVERIFY(QTest::qWaitForWindowExposed(ekran));
    for (QWidget *w : girdiler(ekran))
        yaz(w, metin);
    eylemler();
    ekran->close();

    // No statement lost its shape: the server never saw a syntax it could not parse.
    for (const QString &t : m_ui->texts())
        QVERIFY2(!t.contains(QLatin1String("SQL syntax")), qPrintable(ad + QStringLiteral(": ") + t));
    const QMap<QString, int> sonra = sayilar();
    // The views list the rows of their tables.
    QStringList izin = yazilan;
    if (izin.contains(QLatin1String("cagrilar")))
        izin << QStringLiteral("mustericagrilari");
    if (izin.contains(QLatin1String("siparisler")))
        izin << QStringLiteral("siparisdetay");
    const bool hata = m_ui->count(QStringLiteral("error")) > 0;
    if (m_reddedilen.contains(QLatin1String("siparisler")))
        m_reddedilen << QStringLiteral("siparisdetay");
    for (auto it = once.cbegin(); it != once.cend(); ++it) {
        const int fark = sonra.value(it.key()) - it.value();
        const bool izinli = izin.contains(it.key())
            ? fark == 1 || (fark == 0 && (hata || m_reddedilen.contains(it.key())))
            : fark == 0;
        QVERIFY2(izinli,
            qPrintable(QStringLiteral("%1: %2 %3 -> %4")
                           .arg(ad, it.key())
                           .arg(it.value())
                           .arg(sonra.value(it.key()))));
    }
}

void TestHostile::tumEkranlar()
{
    QFETCH(QString, metin);

    kullaniciEkrani(metin);
    if (QTest::currentTestFailed())
        return;

    {
        // Login: the name is looked up as typed. The passive user that the users screen stored
        // from the same text is found when nothing was cut from it, and refused; nobody signs in.
        Tkulgiris f;
        bool girdi = false;
        f.setAnaEkranAcici([&] { girdi = true; });
        tara(QStringLiteral("Tkulgiris"), &f, metin, [&] {
            tikla(&f, "XiButton1");
            QCOMPARE(m_ui->texts().size(), 1);
            QVERIFY2(m_ui->texts().constFirst() == QStringLiteral("Kullanıcı adı ve Şifre Hatası")
                    || m_ui->texts().constFirst() == QStringLiteral("Kullanıcı hesabı pasif"),
                qPrintable(m_ui->texts().constFirst()));
        });
        QVERIFY(!girdi);
        // A refused login leaves its lookup behind; the screens below run with nobody signed in.
        m_dm->usertable.close();
    }
    Tanaekranform ana;
    {
        QLineEdit hedef;
        Tmusteriaraform f(&hedef, &ana);
        tara(QStringLiteral("Tmusteriaraform"), &f, metin, [&] { tikla(&f, "XiButton1"); });
    }
    {
        // The customers screen: a search, then a new customer with the text in every field.
        Tmusteriform f(ana.frxReport1(), &ana);
        tara(QStringLiteral("Tmusteriform"), &f, metin,
            [&] {
                tikla(&f, "XiButton1");
                QVERIFY2(f.suiDBNavigator1->trigger(DbNavigator::Action::Insert),
                    qPrintable(m_ui->texts().join(QLatin1Char('|'))));
                for (QWidget *w : girdiler(f.RzPageControl1))
                    yaz(w, metin);
                auto *gezgin = kontrol<DbNavigator>(f, "suiDBNavigator1");
                if (!gezgin->trigger(DbNavigator::Action::Post))
                    gezgin->trigger(DbNavigator::Action::Cancel);
            },
            { QStringLiteral("musteriler") });
    }
    {
        Tsubeform f(&ana);
        tara(QStringLiteral("Tsubeform"), &f, metin,
            [&] {
                // The text typed into the bound name edited the current branch; a text too long
                // for the column is refused by the server when Insert stores that edit first.
                if (!f.suiDBNavigator1->trigger(DbNavigator::Action::Insert)) {
                    QVERIFY(m_ui->last().details.startsWith(QLatin1String("Data too long")));
                    QVERIFY(f.suiDBNavigator1->trigger(DbNavigator::Action::Cancel));
                    QVERIFY(f.suiDBNavigator1->trigger(DbNavigator::Action::Insert));
                }
                yaz(f.suiDBEdit1, metin);
                auto *gezgin = kontrol<DbNavigator>(f, "suiDBNavigator1");
                if (!gezgin->trigger(DbNavigator::Action::Post))
                    gezgin->trigger(DbNavigator::Action::Cancel);
            },
            { QStringLiteral("subeler") });
    }
    {
        Tgelencagriform f(ana.frxReport1(), &ana);
        tara(QStringLiteral("Tgelencagriform"), &f, metin, [&] { tikla(&f, "XiButton1"); });
    }
    {
        Tsiparisform f(ana.desk(), ana.frxReport1());
        tara(QStringLiteral("Tsiparisform"), &f, metin, [&] { tikla(&f, "XiButton4"); });
    }
    {
        // The main screen: a number taken by hand ("Manuel İşlem Yap"), the text in every field
        // of the new customer, "Müşteriyi Kaydet", the text in every field of the order.
        // The order goes to a branch of its own (the branches screen may have refused the text).
        QSqlQuery sube(db());
        QVERIFY(sube.exec(QStringLiteral("insert into subeler (subeadi) select 'Merkez' from dual "
                                         "where not exists (select 1 from subeler)")));
        Tanaekranform f;
        tara(QStringLiteral("Tanaekranform"), &f, metin,
            [&] {
                yaz(kontrol<QLineEdit>(f, "suiEdit1"), QStringLiteral("05559998877"));
                tikla(&f, "XiButton3");
                for (QWidget *w : girdiler(&f))
                    yaz(w, metin);
                tikla(&f, "XiButton2");
                for (QWidget *w : girdiler(&f))
                    yaz(w, metin);
                // The branch comes from its list and the amount must be one (a text there is
                // refused before it is sent); every other field of the order holds the text.
                auto *sube = kontrol<DbLookupComboBox>(f, "suiDBLookupComboBox1");
                sube->setCurrentIndex(0);
                Q_EMIT sube->activated(0);
                kontrol<DbLineEdit>(f, "suiDBEdit7")->clear();
                yaz(kontrol<DbLineEdit>(f, "suiDBEdit7"), QStringLiteral("10"));
                // "KAYDET" of the order sheet; a refused order is dropped (with its question).
                auto *gezgin = kontrol<DbNavigator>(f, "suiDBNavigator1");
                if (!gezgin->trigger(DbNavigator::Action::Post)) {
                    // Refused at the sheet (an order text of spaces): said in a box, never sent.
                    if (m_ui->count(QStringLiteral("error")) == 0 && m_ui->last().kind == QLatin1String("info"))
                        m_reddedilen << QStringLiteral("siparisler");
                    m_ui->answers.enqueue(true);
                    gezgin->trigger(DbNavigator::Action::Cancel);
                }
                // A customer the server refused is still being typed: closing asks, and goes.
                if (dm().musteriquery.isEditing() || dm().siparislerquery.isEditing())
                    m_ui->answers.enqueue(true);
            },
            { QStringLiteral("cagrilar"), QStringLiteral("musteriler"), QStringLiteral("siparisler") });
    }

    // What the customer screens stored is the text itself.
    QSqlQuery q(db());
    QVERIFY(q.exec(QStringLiteral("select adisoyadi, adres1 from musteriler where id > 1")));
    int kayit = 0;
    while (q.next()) {
        ++kayit;
        QCOMPARE(q.value(0).toString(), metin);
        QCOMPARE(q.value(1).toString(), metin);
    }
    // A text longer than a customer column is refused by the server (an error box); short
    // texts fit every column and are stored by both screens.
    if (metin.size() <= 3)
        QCOMPARE(kayit, 2);
}

// The users screen: the search, a new user and an edit, each storing exactly what was typed
// (cut to the column's length).
void TestHostile::kullaniciEkrani(const QString &metin)
{
    Tkullaniciform f;
    tara(QStringLiteral("Tkullaniciform"), &f, metin,
        [&] {
            tikla(&f, "XiButton1");
            // Only the wildcards alone match "Yönetici".
            QVERIFY(m_dm->kullanicitable.isOpen());
            QCOMPARE(m_dm->kullanicitable.recordCount(),
                metin == QLatin1String("%") || metin == QLatin1String("_") ? 1 : 0);

            tikla(&f, "RzGroup1Items0");
            for (QWidget *w : girdiler(f.TabSheet1))
                yaz(w, metin);
            const QString sifre = f.suiEdit3->text();
            QVERIFY(sifre.size() <= 12);
            tikla(&f, "RzGroup1Items2");
            QCOMPARE(m_ui->last().text, QStringLiteral("Kullanıcı Bilgileri Kaydedildi"));
            const QString ad = f.suiEdit1->text();
            QSqlQuery q(db());
            QVERIFY(q.exec(QStringLiteral(
                "select adsoyad, kulad, sifre, aktif from kullanicilar order by id desc limit 1")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), ad.left(80));
            QCOMPARE(q.value(1).toString(), f.suiEdit2->text().left(20));
            QVERIFY(Password::verify(sifre, q.value(2).toString()));
            QCOMPARE(q.value(3).toInt(), 0);

            // The same user edited, with a letter before the text so that the stored value changes.
            tikla(&f, "RzGroup1Items1");
            yaz(f.suiEdit1, QStringLiteral("ı") + metin);
            tikla(&f, "RzGroup1Items2");
            QCOMPARE(m_ui->last().text, QStringLiteral("Kullanıcı Bilgileri Güncellendi"));
            QCOMPARE(TestDb::scalar(
                         db(), QStringLiteral("select adsoyad from kullanicilar order by id desc limit 1"))
                         .toString(),
                f.suiEdit1->text().left(80));
        },
        { QStringLiteral("kullanicilar") });
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
