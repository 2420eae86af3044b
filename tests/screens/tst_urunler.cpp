// The product cards screen through the real window: the list with Turkish prices, the search,
// a new card typed from the keyboard, what storing refuses, a used product made inactive
// instead of deleted, the write right, and Esc.
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "kayitekrani_helper.h"
#include "scriptedui.h"
#include "urunler.h"
#include "yetki.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

// Each test slot runs on three seeded cards and a fresh, active form.
class TestUrunler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsAndSearches();
    void newCardFromTheKeyboard();
    void storingRefuses_data();
    void storingRefuses();
    void usedProductIsMadeInactive();
    void withoutTheWriteRight();
    void escCloses();

private:
    void tikla(DbNavigator::Action a);
    // The text a grid cell shows, as its delegate formats it.
    QString hucre(int row, int column) const;
    void sec(const QString &urunadi);
    // First value of the query's first row, read through TestDb::scalar.
    QVariant deger(const QString &sql) { return TestDb::scalar(m_ortam->db(), sql); }

    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Turunform> m_form;
};

void TestUrunler::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_urunler"));
}

void TestUrunler::cleanupTestCase()
{
    m_ortam.reset();
}

void TestUrunler::init()
{
    m_ortam->sifirla();
    // Three cards: one with a short code, one with a four-digit price and no short code, and one
    // inactive.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into urunler (urunadi, kategori, fiyat, kisakod, aktif) values "
                       "('Lahmacun', 'Pide ve Lahmacun', 30.00, 'LHM', 1),"
                       "('Ayran (Büyük)', 'İçecek', 1250.50, null, 1),"
                       "('Eski Menü', 'Menü', 99.90, null, 0)"));
    m_form = std::make_unique<Turunform>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The window must be active for the typed keys and Esc to reach its fields.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestUrunler::cleanup()
{
    m_form.reset();
    // withoutTheWriteRight reopens the user table on another user; closing it keeps that from
    // reaching the next test.
    m_ortam->dm().usertable.close();
}

void TestUrunler::tikla(DbNavigator::Action a)
{
    QToolButton *b = m_form->suiDBNavigator1->findChild<QToolButton *>(DbNavigator::actionName(a));
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(DbNavigator::actionName(a)));
    QTest::mouseClick(b, Qt::LeftButton);
}

QString TestUrunler::hucre(int row, int column) const
{
    const QModelIndex i = m_form->DBAdvGrid1->model()->index(row, column);
    auto *d = qobject_cast<QStyledItemDelegate *>(m_form->DBAdvGrid1->itemDelegateForIndex(i));
    // Formats the cell's EditRole value through the grid's delegate with the default locale, as
    // the grid draws it. The stored 1250.50 therefore reads "1.250,50".
    return d->displayText(i.data(Qt::EditRole), QLocale());
}

// Selects the product's row in the list, as a click does.
void TestUrunler::sec(const QString &urunadi)
{
    const QAbstractItemModel *m = m_form->DBAdvGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        // Column 2 holds the product name; the match must be exact.
        if (m->index(r, 2).data().toString() == urunadi) {
            m_form->DBAdvGrid1->selectRow(r);
            // Checks that the edit fields follow the selection.
            QCOMPARE(m_form->urunadi->text(), urunadi);
            return;
        }
    }
    // A missing name fails the test at once.
    QFAIL(qPrintable(urunadi + QStringLiteral(" is not listed")));
}

void TestUrunler::listsAndSearches()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Ürün Kartları"));
    // By category, then name; prices the Turkish way; the inactive card is listed, marked.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 3);
    // Rows come in category order: İçecek, Menü, then Pide ve Lahmacun.
    QCOMPARE(hucre(0, 2), QStringLiteral("Ayran (Büyük)"));
    QCOMPARE(hucre(0, 4), QStringLiteral("1.250,50"));
    QCOMPARE(hucre(1, 2), QStringLiteral("Eski Menü"));
    // Column 6 shows the active flag as Hayır or Evet.
    QCOMPARE(hucre(1, 6), QStringLiteral("Hayır"));
    QCOMPARE(hucre(2, 6), QStringLiteral("Evet"));
    QCOMPARE(m_form->urunadi->text(), QStringLiteral("Ayran (Büyük)"));
    QCOMPARE(m_form->fiyat->text(), QStringLiteral("1.250,50"));
    QVERIFY(m_form->aktif->isChecked());

    const struct {
        const char *aranan;
        int satir;
    } aramalar[] = { { "lhm", 1 }, { "İÇECEK", 1 }, { "e", 3 }, { "%", 0 }, { "", 3 } };
    for (const auto &a : aramalar) {
        m_form->suiedit1->clear();
        KayitEkraniOrtami::yaz(m_form->suiedit1, QString::fromUtf8(a.aranan));
        // Return in the search box runs the search.
        QTest::keyClick(m_form->suiedit1, Qt::Key_Return);
        QVERIFY2(m_form->DBAdvGrid1->model()->rowCount() == a.satir, a.aranan);
    }
    m_form->suiedit1->clear();
    KayitEkraniOrtami::yaz(m_form->suiedit1, QStringLiteral("lhm"));
    // XiButton1 runs the same search as Return and moves the fields to the card found.
    QTest::mouseClick(m_form->XiButton1, Qt::LeftButton);
    QCOMPARE(m_form->urunadi->text(), QStringLiteral("Lahmacun"));
    QCOMPARE(m_form->fiyat->text(), QStringLiteral("30,00"));
}

void TestUrunler::newCardFromTheKeyboard()
{
    tikla(DbNavigator::Action::Insert);
    // A new card starts with an empty price, not zero.
    QVERIFY(m_form->fiyat->text().isEmpty());
    KayitEkraniOrtami::yaz(m_form->urunadi, QStringLiteral("Kaşarlı Pide"));
    KayitEkraniOrtami::yaz(m_form->kategori, QStringLiteral("Pide ve Lahmacun"));
    m_form->fiyat->setFocus();
    KayitEkraniOrtami::yaz(m_form->fiyat, QStringLiteral("1.250,5"));
    QCOMPARE(m_form->fiyat->text(), QStringLiteral("1.250,5")); // as typed while typing
    // Moving focus away from the price field is what turns the typed price into its shown form.
    m_form->kisakod->setFocus();
    KayitEkraniOrtami::yaz(m_form->kisakod, QStringLiteral("KP"));
    QCOMPARE(m_form->fiyat->text(), QStringLiteral("1.250,50")); // in its form once left
    tikla(DbNavigator::Action::Post);
    // Nothing may be shown while storing; on failure the message lists whatever was shown.
    QVERIFY2(m_ortam->ui().shown.isEmpty(), qPrintable(m_ortam->ui().texts().join(u'\n')));
    QCOMPARE(deger(QStringLiteral("select concat_ws('|', kategori, fiyat, kisakod, aktif) from urunler "
                                  "where urunadi = 'Kaşarlı Pide'"))
                 .toString(),
        QStringLiteral("Pide ve Lahmacun|1250.50|KP|1"));

    // A new price for an existing card, whole liras typed.
    sec(QStringLiteral("Lahmacun"));
    m_form->fiyat->setFocus();
    // Selecting the whole field makes the typed "35" replace the old price.
    m_form->fiyat->selectAll();
    KayitEkraniOrtami::yaz(m_form->fiyat, QStringLiteral("35"));
    tikla(DbNavigator::Action::Post);
    QCOMPARE(deger(QStringLiteral("select cast(fiyat as char) from urunler where urunadi = 'Lahmacun'")).toString(),
        QStringLiteral("35.00"));
    QCOMPARE(m_form->fiyat->text(), QStringLiteral("35,00"));
}

void TestUrunler::storingRefuses_data()
{
    QTest::addColumn<QString>("urunadi");
    QTest::addColumn<QString>("fiyat");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("no name")        << QString()                << QStringLiteral("10,00")
                                    << QStringLiteral("Ürün adı boş olamaz");
    QTest::newRow("spaces only")    << QStringLiteral("   ")    << QStringLiteral("10,00")
                                    << QStringLiteral("Ürün adı boş olamaz");
    // The existing card is "Lahmacun"; a name that differs only in case is refused, and the
    // message repeats the typed name.
    QTest::newRow("name taken")     << QStringLiteral("LAHMACUN") << QStringLiteral("10,00")
                                    << QStringLiteral("Bu adla bir ürün zaten var: LAHMACUN");
    // Two dots and plain words are both refused with the same message about the price format.
    QTest::newRow("two dots")       << QStringLiteral("Çay")    << QStringLiteral("1.25.0")
                                    << QStringLiteral("Fiyatı 30,00 ya da 1.250,50 biçiminde yazınız");
    QTest::newRow("words")          << QStringLiteral("Çay")    << QStringLiteral("on lira")
                                    << QStringLiteral("Fiyatı 30,00 ya da 1.250,50 biçiminde yazınız");
}

void TestUrunler::storingRefuses()
{
    QFETCH(QString, urunadi);
    QFETCH(QString, fiyat);
    QFETCH(QString, mesaj);
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->urunadi, urunadi);
    m_form->fiyat->setFocus();
    KayitEkraniOrtami::yaz(m_form->fiyat, fiyat);
    tikla(DbNavigator::Action::Post);
    // Each refusal is one information message and nothing else of that kind.
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")), QStringList { mesaj });
    // Nothing stored, and what was typed is still there to be mended.
    QCOMPARE(deger(QStringLiteral("select count(*) from urunler")).toInt(), 3);
    QCOMPARE(m_ortam->dm().islemquery.state(), Dataset::State::Insert);
    // The price field still holds the raw typed text, because Post was pressed before focus left
    // it.
    QCOMPARE(m_form->fiyat->text(), fiyat);
}

void TestUrunler::usedProductIsMadeInactive()
{
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into siparisler (musterino, tarih, tutar, aciklama) values "
                       "(1, curdate(), 72.50, '2 x Lahmacun (30,00) = 60,00\\nacısız olsun\\n1 x Ayran (12,50) = 12,50')"));
    // Lahmacun is in a past order: not deleted; made inactive when the operator says yes.
    sec(QStringLiteral("Lahmacun"));
    m_ortam->ui().answers.enqueue(true); // "Pasif yapılsın mı?"
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("yesNo")), 1);
    QVERIFY(m_ortam->ui().last().text.contains(QStringLiteral("Pasif yapılsın mı?")));
    // The usual delete question is not asked for a used product.
    QVERIFY(!m_ortam->ui().texts().contains(QStringLiteral("Kaydı silmek istiyor musunuz?")));
    QCOMPARE(deger(QStringLiteral("select aktif from urunler where urunadi = 'Lahmacun'")).toInt(), 0);
    // The active box follows the stored flag.
    QVERIFY(!m_form->aktif->isChecked());

    // "Ayran (Büyük)" is not "Ayran": it was never ordered, so it goes after the usual question.
    m_ortam->ui().clear();
    sec(QStringLiteral("Ayran (Büyük)"));
    m_ortam->ui().answers.enqueue(true); // "Kaydı silmek istiyor musunuz?"
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Kaydı silmek istiyor musunuz?") });
    QCOMPARE(deger(QStringLiteral("select count(*) from urunler")).toInt(), 2);

    // The active box: ticked again by hand, stored.
    sec(QStringLiteral("Lahmacun"));
    // Clicking the box starts an edit; Post stores it.
    m_form->aktif->click();
    tikla(DbNavigator::Action::Post);
    QCOMPARE(deger(QStringLiteral("select aktif from urunler where urunadi = 'Lahmacun'")).toInt(), 1);
}

void TestUrunler::withoutTheWriteRight()
{
    // An administrator exists, and "diger" holds only the read right of the product cards.
    QSqlDatabase db = m_ortam->db();
    // Two users: 1 holds the administrator right, 2 holds only the read right of product cards.
    DB_EXEC(db, QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, aktif) values (1, 'Yönetici', 'yonetici', 1), (2, 'Diğer', 'diger', 1)"));
    DB_EXEC(db, QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) values "
                               "(1, 'Yönetici İşlemleri', 1, 1), (2, 'Ürün İşlemleri', 1, 0)"));
    Dataset &u = m_ortam->dm().usertable;
    u.close();
    u.clearSql();
    // The user table now holds user 2, and the form is built after this change, so it opens with
    // that user's rights.
    u.addSql(QStringLiteral("select * from kullanicilar where id = 2"));
    u.open();
    m_form = std::make_unique<Turunform>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // The fields are read-only and the active box is disabled.
    QVERIFY(m_form->urunadi->isReadOnly());
    QVERIFY(m_form->fiyat->isReadOnly());
    QVERIFY(!m_form->aktif->isEnabled());
    // Insert and Delete stay enabled, since tikla checks that. Pressing each shows one refusal
    // message, and nothing is stored.
    tikla(DbNavigator::Action::Insert);
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().texts(), QStringList({ QStringLiteral("Bu işlem için yetkiniz yok"),
                                        QStringLiteral("Bu işlem için yetkiniz yok") }));
    QCOMPARE(deger(QStringLiteral("select count(*) from urunler")).toInt(), 3);
}

void TestUrunler::escCloses()
{
    // An insert is open with a name typed when Esc is pressed.
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->urunadi, QStringLiteral("Yarım"));
    QTest::keyClick(m_form->urunadi, Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
    // Closing also closes the work query, and the three seeded cards are all that remain.
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
    QCOMPARE(deger(QStringLiteral("select count(*) from urunler")).toInt(), 3);
}

QTEST_MAIN(TestUrunler)
#include "tst_urunler.moc"
