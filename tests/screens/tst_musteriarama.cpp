// The customer search of the customers screen and the picker: a piece of the name or of either
// phone, with Turkish case folding, the typed text bound as a value, the rows in key order; and
// the index of runs of four letters behind it, which every writer keeps.
#include "migrations.h"
#include "musteriarama.h"
#include "testdb.h"

#include <QTest>

#include <memory>

namespace
{
// Name handed to TestDb::recreate, open and settings, so the fixture's own connection and the one
// Tdm builds from the settings point at the same database.
const QString Db = QStringLiteral("t_musteriarama");
}

// Runs musteriAra against seven fixed customers through a data table, then checks that the
// musteri_ngram table keeps up with writes made as plain SQL and is refilled by
// Migrations::upgrade.
class tst_musteriarama : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void finds_data();
    void finds();
    void indexFollowsEveryWriter();

private:
    QStringList ara(const QString &typed);

    // Owns the data module whose islemquery musteriAra fills; it connects with
    // TestDb::settings(Db) rather than through m_db.
    std::unique_ptr<Tdm> m_dm;
    // Direct connection for seeding and for counting rows behind the data module's back.
    QSqlDatabase m_db;
};

void tst_musteriarama::initTestCase()
{
    TestDb::recreate(Db);
    m_db = TestDb::open(Db);
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(Db));
    TestDb::exec(m_db, QStringLiteral(
        "insert into musteriler (adisoyadi, telefon1, telefon2) values "
        "('ALİ IŞIK', '05321112233', null), ('ayşe çelik', '05324445566', '02161234567'), "
        "('Hâlâ Öztürk', '05557778899', null), ('O''Brien \"Bob\"', '05550001122', null), "
        "('İnci %50 Ünlü', null, '02129990000'), ('Ali_Veli', '05330000001', null), "
        "('ILIK ısı', '05440000002', null)"));
}

void tst_musteriarama::finds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    const QString ali = QStringLiteral("ALİ IŞIK"), ayse = QStringLiteral("ayşe çelik"),
                  hala = QStringLiteral("Hâlâ Öztürk"), obrien = QStringLiteral("O'Brien \"Bob\""),
                  inci = QStringLiteral("İnci %50 Ünlü"), veli = QStringLiteral("Ali_Veli"), ilik = QStringLiteral("ILIK ısı");
    // Turkish folding turns ALİ into ali and ILIK into ılık, so "ali" finds ALİ IŞIK and Ali_Veli
    // but not ILIK ısı.
    QTest::newRow("lower finds dotted capital")   << QStringLiteral("ali")         << QStringList{ ali, veli };
    QTest::newRow("dotless lower finds I")        << QStringLiteral("ışık")        << QStringList{ ali };
    QTest::newRow("capital I is dotless")         << QStringLiteral("ILI")         << QStringList{ ilik };
    // IŞIK folds to ışık, whose ı and ş differ from the typed i and s, so nothing matches.
    QTest::newRow("dotless i is not i")           << QStringLiteral("isik")        << QStringList{};
    QTest::newRow("capitals find lower case")     << QStringLiteral("AYŞE ÇEL")    << QStringList{ ayse };
    // The unaccented "hala" still finds Hâlâ, so â has to compare equal to a.
    QTest::newRow("circumflex optional")          << QStringLiteral("hala")        << QStringList{ hala };
    QTest::newRow("circumflex typed")             << QStringLiteral("HÂLÂ")        << QStringList{ hala };
    QTest::newRow("capital dotted İ")             << QStringLiteral("İNCİ")        << QStringList{ inci };
    QTest::newRow("phone 1")                      << QStringLiteral("1112")        << QStringList{ ali };
    QTest::newRow("phone 2")                      << QStringLiteral("0216")        << QStringList{ ayse };
    // Phone 2 of İnci (02129990000) and phone 1 of the other two hold 0000; the list follows key
    // order, not the column that matched.
    QTest::newRow("phone in both columns")        << QStringLiteral("0000")        << QStringList{ inci, veli, ilik };
    // The % is not escaped: "a%k" matches an a followed later by a k, as in ali ışık, ayşe çelik
    // and hâlâ öztürk, while the other names have no such pair.
    QTest::newRow("percent is a wildcard")        << QStringLiteral("a%k")         << QStringList{ ali, ayse, hala };
    // The _ stands for one character: the blank in "ali ışık" and the underscore in "Ali_Veli"
    // both fill it.
    QTest::newRow("underscore is a wildcard")     << QStringLiteral("ali_")        << QStringList{ ali, veli };
    QTest::newRow("single quote")                 << QStringLiteral("o'b")         << QStringList{ obrien };
    QTest::newRow("double quote")                 << QStringLiteral("\"bob\"")     << QStringList{ obrien };
    // Bound as a value, this text only fails to match; finds then confirms that the table still
    // holds seven rows.
    QTest::newRow("statement text stays a value") << QStringLiteral("'); drop table musteriler; --") << QStringList{};
    QTest::newRow("wildcard between runs")        << QStringLiteral("nci %50 ün")  << QStringList{ inci };
    QTest::newRow("run no customer has")          << QStringLiteral("zzzz")        << QStringList{};
    // A null QString filters nothing and returns every row in key order.
    QTest::newRow("empty finds everyone")         << QString()                     << QStringList{ ali, ayse, hala, obrien, inci, veli, ilik };
}

void tst_musteriarama::finds()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QCOMPARE(ara(typed), names);
    // Checked after every row, so a search that changed the table fails at once.
    QCOMPARE(TestDb::scalar(m_db, QStringLiteral("select count(*) from musteriler")).toInt(), 7);
}

// Reads adisoyadi row by row in the dataset's order, so each comparison checks both which
// customers were found and their order.
QStringList tst_musteriarama::ara(const QString &typed)
{
    Dataset &q = m_dm->islemquery;
    musteriAra(q, typed);
    QStringList found;
    for (int r = 0; r < q.recordCount(); ++r)
        found << q.valueAt(r, QStringLiteral("adisoyadi")).toString();
    return found;
}

// Every write here goes through m_db as plain SQL and never through the data module, so the index
// has to follow these writes with no help from the data module.
void tst_musteriarama::indexFollowsEveryWriter()
{
    // Another desk's plain SQL: a new customer, renamed, then deleted.
    TestDb::exec(m_db, QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Zeynep Kalkan', '05001239876')"));
    QCOMPARE(ara(QStringLiteral("239876")), QStringList{ QStringLiteral("Zeynep Kalkan") });
    // The query text must name musteri_ngram, which shows that the index is consulted.
    QVERIFY2(m_dm->islemquery.sqlText().contains(QLatin1String("musteri_ngram")), "a rare run goes through the index");
    TestDb::exec(m_db, QStringLiteral("update musteriler set adisoyadi = 'Zeynep Doğan' where telefon1 = '05001239876'"));
    QCOMPARE(ara(QStringLiteral("DOĞAN")), QStringList{ QStringLiteral("Zeynep Doğan") });
    // After the rename the old surname must find nothing, so the runs of the old name are gone
    // from the index.
    QCOMPARE(ara(QStringLiteral("kalkan")), QStringList{});
    TestDb::exec(m_db, QStringLiteral("delete from musteriler where telefon1 = '05001239876'"));
    QCOMPARE(ara(QStringLiteral("239876")), QStringList{});
    // The left join counts index rows whose customer no longer exists; zero shows that the delete
    // removed them.
    QCOMPARE(TestDb::scalar(m_db, QStringLiteral("select count(*) from musteri_ngram n left join musteriler m on m.Id = n.musteri"
                                                  " where m.Id is null")).toInt(), 0);

    // Emptied, as a restore of a backup leaves it: the upgrade at the next start fills it again.
    TestDb::exec(m_db, QStringLiteral("delete from musteri_ngram"));
    // With the index emptied, upgrade must report the musteri_ngram step as applied, filling it
    // again from the customers already stored.
    QVERIFY(Migrations::upgrade(m_db).applied.contains(QStringLiteral("musteri_ngram")));
    QCOMPARE(ara(QStringLiteral("ışık")), QStringList{ QStringLiteral("ALİ IŞIK") });
    // Once the index is filled, a second upgrade applies no step.
    QVERIFY(Migrations::upgrade(m_db).applied.isEmpty());
}

QTEST_MAIN(tst_musteriarama)
#include "tst_musteriarama.moc"
