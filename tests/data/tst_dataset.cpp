// The datasets against the real server: bound values, parameters, posting, hooks, dates.
#include "datamodule.h"
#include "errors.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"

#include <QSignalSpy>
#include <QTest>

class TestDataset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void boundValuesArriveIntact_data();
    void boundValuesArriveIntact();
    void paramsKeepValuesWhenLinesAreAdded();
    void insertReadsBackTheKeyAndServerDefaults();
    void editUpdatesByKey();
    void fieldNamesIgnoreCase();
    void refreshOfClosedDatasetFails();
    void hooksRunOncePerPostAndCancel();
    void tableDatasetKeepsItsTextAndCutsLongTexts();
    void deleteRemovesTheCurrentRow();
    void postIsUndoneAfterItsTransactionRolledBack();
    void failedPostStaysInEditMode();
    void serverMessagesKeepTurkishLetters();
    void largeResultConvertsRowsOnlyWhenRead();
    void pagedListsMatchTheWholeResult_data();
    void pagedListsMatchTheWholeResult();
    void datesCompareAsCalendarDays_data();
    void datesCompareAsCalendarDays();
    void nullStateIsExcludedByEqualityAndInequality();

private:
    // The data module whose datasets are under test; created once for the whole run and pointed at
    // the test database.
    std::unique_ptr<Tdm> m_dm;
    // A separate connection to the same database, used to seed rows and to read what the server
    // really stored, independent of the Dataset code.
    QSqlDatabase m_check;
    ScriptedUi m_ui;
};

// The database is recreated before the module's settings and the check connection point at it, so
// both see the fresh schema.
void TestDataset::initTestCase()
{
    TestDb::recreate(QStringLiteral("t_dataset"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("t_dataset")));
    m_check = TestDb::open(QStringLiteral("t_dataset"));
}

// Runs before every test function and every data row, so each starts from empty tables and the row
// counts below are exact.
void TestDataset::init()
{
    TestDb::clearTables(m_check);
    m_ui.clear();
}

// Values that break text pasted into a statement: quotes, backslash, LIKE wildcards, a statement
// fragment, Turkish letters, and a colon followed by a name that must stay text and not become a
// parameter.
void TestDataset::boundValuesArriveIntact_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("single quote") << QStringLiteral("O'Brien");
    QTest::newRow("double quote") << QStringLiteral("say \"hi\"");
    QTest::newRow("backslash") << QStringLiteral("C:\\yol\\dosya");
    QTest::newRow("percent and underscore") << QStringLiteral("100%_indirim");
    QTest::newRow("statement text") << QStringLiteral("x'); drop table musteriler; --");
    QTest::newRow("turkish") << QStringLiteral("İĞÜŞÖÇ ığüşöç");
    QTest::newRow("colon name") << QStringLiteral("saat :tarih 12:30");
}

void TestDataset::boundValuesArriveIntact()
{
    QFETCH(QString, text);
    // islemquery is shared by several tests, so it is closed and its text cleared before the new
    // statement is built.
    Dataset &q = m_dm->islemquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("insert into musteriler (adisoyadi, telefon1) values (:ad, :tel)"));
    q.setParam(QStringLiteral("ad"), text);
    q.setParam(QStringLiteral("tel"), QStringLiteral("555"));
    // execute() runs a statement that returns no rows; the value is checked through the other
    // connection, not through the Dataset.
    q.execute();
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select adisoyadi from musteriler")).toString(), text);

    // Read back through an equality and a like on the same value: the value never ends the literal.
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from musteriler where id is not null"));
    q.addSql(QStringLiteral(" and adisoyadi = :ad"));
    q.setParam(QStringLiteral("ad"), text);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.asString(QStringLiteral("adisoyadi")), text);
    // A count of one shows the value ran no statement of its own: the table is still there, with
    // the single row.
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select count(*) from musteriler")).toInt(), 1);
}

void TestDataset::paramsKeepValuesWhenLinesAreAdded()
{
    const QDate today = QDate(2017, 1, 5);
    TestDb::exec(m_check, QStringLiteral("insert into cagrilar (telefon,tarih,islemdurumu) values "
                                         "('1','2017-01-05','CEVAPSIZ'),('2','2017-01-05','CEVAPSIZ'),"
                                         "('3','2017-01-06','CEVAPSIZ')"));
    Dataset &q = m_dm->gelencagriquery;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from cagrilar where id is not null"));
    q.addSql(QStringLiteral(" and tarih= :tarih"));
    // Set between addSql calls: adding the later lines must not drop this value, and the date is
    // bound in its unpadded text form.
    q.setParam(QStringLiteral("tarih"), TarihSet(today));
    q.addSql(QStringLiteral(" and islemdurumu=\"CEVAPSIZ\""));
    q.addSql(QStringLiteral(" order by id desc"));
    QCOMPARE(q.paramNames(), QStringList{QStringLiteral("tarih")});
    QCOMPARE(q.param(QStringLiteral("tarih")).toString(), QStringLiteral("2017-1-5"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    // Rows '1' and '2' share the date and the third is on another day; with id desc, the
    // later-inserted '2' comes first.
    QCOMPARE(q.asString(QStringLiteral("telefon")), QStringLiteral("2")); // newest first

    // The same name twice gets the value in both places; a name not in the text is an error.
    q.close();
    q.clearSql();
    // tel is a prefix of tel1, and each must be bound on its own; '3' and '1' give two rows.
    q.addSql(QStringLiteral(" select * from cagrilar where id is not null and (telefon= :tel or telefon= :tel1) "));
    q.setParam(QStringLiteral("tel"), QStringLiteral("3"));
    q.setParam(QStringLiteral("tel1"), QStringLiteral("1"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    // Binding a name the text does not contain is refused with DbError, not ignored.
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParam(QStringLiteral("yok"), 1));
}

void TestDataset::insertReadsBackTheKeyAndServerDefaults()
{
    // A row stored beforehand, so the open result is not empty and the new row's key is not the
    // first.
    TestDb::exec(m_check, QStringLiteral("insert into musteriler (adisoyadi) values ('önce')"));
    Dataset &q = m_dm->musteriquery;
    q.close();
    q.setSql({QStringLiteral(" select * from musteriler where id is not null")});
    q.open();
    q.insert();
    QCOMPARE(q.state(), Dataset::State::Insert);
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Ayşe Yılmaz"));
    q.setValue(QStringLiteral("telefon1"), QStringLiteral("05321234567"));
    // post() sends the insert and returns the dataset to Browse; the key and the column defaults
    // are then read back into the current row.
    q.post();
    QCOMPARE(q.state(), Dataset::State::Browse);
    const int id = q.value(QStringLiteral("Id")).toInt();
    QVERIFY(id > 1);
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select adisoyadi from musteriler where Id=%1").arg(id)).toString(),
             QStringLiteral("Ayşe Yılmaz"));
    // Registered today by the column's default, and the row shows it.
    QCOMPARE(q.value(QStringLiteral("kayittarih")).toDate(), QDate::currentDate());
    // Two rows: the one stored first and the inserted one, now part of the open result.
    QCOMPARE(q.recordCount(), 2);
}

void TestDataset::editUpdatesByKey()
{
    TestDb::exec(m_check, QStringLiteral("insert into siparisler (musterino,tutar,aciklama) values (1,10.10,'a'),(2,20.20,'b')"));
    Dataset &q = m_dm->siparislerquery;
    q.close();
    // Only musterino 2 is opened, so edit() changes that row; row 1 must come through untouched,
    // showing the update is by key.
    q.setSql({QStringLiteral(" select * from siparisler where id is not null"), QStringLiteral(" and musterino= :mno")});
    q.setParam(QStringLiteral("mno"), 2);
    q.open();
    q.edit();
    q.setValue(QStringLiteral("tutar"), QStringLiteral("1234567890.12"));
    // A newline in the text has to be stored as it stands.
    q.setValue(QStringLiteral("aciklama"), QStringLiteral("2 lahmacun\n1 ayran"));
    q.post();
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select tutar from siparisler where musterino=2")).toString(),
             QStringLiteral("1234567890.12"));
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select aciklama from siparisler where musterino=1")).toString(),
             QStringLiteral("a"));
    // Exact decimals come back exact.
    QCOMPARE(q.value(QStringLiteral("tutar")).toString(), QStringLiteral("1234567890.12"));
}

void TestDataset::fieldNamesIgnoreCase()
{
    TestDb::exec(m_check, QStringLiteral("insert into cagrilar (telefon) values ('5')"));
    Dataset &q = m_dm->islemquery;
    q.close();
    q.setSql({QStringLiteral("select * from cagrilar")});
    q.open();
    QCOMPARE(q.value(QStringLiteral("id")), q.value(QStringLiteral("Id")));
    QCOMPARE(q.value(QStringLiteral("TELEFON")).toString(), QStringLiteral("5"));
    // An unknown field name throws DbError rather than giving an empty value.
    QVERIFY_THROWS_EXCEPTION(DbError, q.value(QStringLiteral("nosuchfield")));
}

void TestDataset::refreshOfClosedDatasetFails()
{
    Dataset &q = m_dm->islemquery;
    q.close();
    // refresh() on a closed dataset is an error; once open, a row added through the other
    // connection shows only after refresh().
    QVERIFY_THROWS_EXCEPTION(DbError, q.refresh());
    q.setSql({QStringLiteral("select * from subeler")});
    q.open();
    TestDb::exec(m_check, QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    QCOMPARE(q.recordCount(), 0);
    q.refresh();
    QCOMPARE(q.recordCount(), 1);
}

void TestDataset::hooksRunOncePerPostAndCancel()
{
    int finished = 0;
    // Context object for the connection: it is declared after finished, so it is destroyed first
    // and the connection ends before the counter goes out of scope.
    QObject baglam;
    connect(m_dm.get(), &Tdm::siparisBitti, &baglam, [&finished] { ++finished; });
    Dataset &q = m_dm->siparislerquery;
    q.close();
    q.setSql({QStringLiteral(" select * from siparisler where id is not null")});
    q.open();
    q.insert();
    q.setValue(QStringLiteral("musterino"), 7);
    q.post();
    QCOMPARE(finished, 1);
    q.insert();
    // Cancelling a pending insert also fires siparisBitti, and leaves no row behind, as the count
    // of one below shows.
    q.cancel();
    QCOMPARE(finished, 2);
    QCOMPARE(q.recordCount(), 1);
    q.cancel(); // nothing pending: no hook
    QCOMPARE(finished, 2);

    // siparisdetayquery fires the same hook: an edit followed by cancel counts once more.
    m_dm->siparisdetayquery.close();
    m_dm->siparisdetayquery.setSql({QStringLiteral(" select * from siparisdetay where id is not null ")});
    m_dm->siparisdetayquery.open();
    m_dm->siparisdetayquery.edit();
    m_dm->siparisdetayquery.cancel();
    QCOMPARE(finished, 3);
}

void TestDataset::tableDatasetKeepsItsTextAndCutsLongTexts()
{
    Dataset &t = m_dm->kullanicitable;
    t.close();
    t.clearSql();
    // With no text set, open() reads the whole table; the field count and order come from the
    // table's columns.
    t.open(); // the whole table when no text
    QCOMPARE(t.fieldCount(), 8);
    QCOMPARE(t.fieldName(3), QStringLiteral("sifre"));
    t.insert();
    t.setValue(QStringLiteral("adsoyad"), QString(100, QLatin1Char('a')));
    t.setValue(QStringLiteral("kulad"), QStringLiteral("ahmet"));
    t.post();
    // The 100-character name is stored as 80 characters, not refused.
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select length(adsoyad) from kullanicilar")).toInt(), 80);

    TestDb::exec(m_check, QStringLiteral("insert into kullanicilar (adsoyad,kulad) values ('B','mehmet')"));
    t.close();
    t.setSql({QStringLiteral("Select * from kullanicilar where id is not null"), QStringLiteral(" and kulad like :k")});
    t.setParam(QStringLiteral("k"), QStringLiteral("%meh%"));
    t.open();
    t.close();
    // close() then open() without setSql reuses the text and the bound parameter, so again only
    // 'mehmet' matches.
    t.open(); // reopened later without a new text: the same text
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.asString(QStringLiteral("kulad")), QStringLiteral("mehmet"));
}

void TestDataset::deleteRemovesTheCurrentRow()
{
    TestDb::exec(m_check, QStringLiteral("insert into subeler (subeadi) values ('A'),('B'),('C')"));
    Dataset &q = m_dm->islemquery;
    q.close();
    q.setSql({QStringLiteral(" select * from subeler where id is not null ")});
    q.open();
    // next() moves from the first row to 'B'; after remove() the current row is the one that
    // followed it, 'C'.
    q.next();
    QCOMPARE(q.asString(QStringLiteral("subeadi")), QStringLiteral("B"));
    q.remove();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.asString(QStringLiteral("subeadi")), QStringLiteral("C"));
    // group_concat ordered by Id shows that only 'B' left the server.
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select group_concat(subeadi order by Id) from subeler")).toString(),
             QStringLiteral("A,C"));
}

void TestDataset::postIsUndoneAfterItsTransactionRolledBack()
{
    Dataset &q = m_dm->musteriquery;
    q.close();
    q.setSql({QStringLiteral(" select * from musteriler where id is not null")});
    q.open();
    // Counts stored rows through the check connection, so it sees what the server holds, not what
    // the Dataset shows.
    const auto stored = [&](const QString &ad) {
        return TestDb::scalar(m_check, QStringLiteral("select count(*) from musteriler where adisoyadi = '%1'").arg(ad)).toInt();
    };
    // Outside a transaction a post is final.
    q.insert();
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Kalıcı"));
    q.post();
    // A post made outside a transaction has nothing to undo, so undoPost() returns false.
    QVERIFY(!q.undoPost());
    const int rows = q.recordCount();

    // An insert: after the rollback the row is being inserted again, as typed, without a key.
    m_dm->beginTransaction();
    q.insert();
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Geri Alınan"));
    q.setValue(QStringLiteral("telefon1"), QStringLiteral("05320000001"));
    q.post();
    QVERIFY(q.value(QStringLiteral("id")).toInt() > 0);
    m_dm->rollback();
    // After the rollback, the first undoPost() puts the row back in Insert with the typed values
    // and no key; the second has nothing left to undo.
    QVERIFY(q.undoPost());
    QVERIFY(!q.undoPost());
    QCOMPARE(q.state(), Dataset::State::Insert);
    QCOMPARE(q.asString(QStringLiteral("adisoyadi")), QStringLiteral("Geri Alınan"));
    QVERIFY(q.value(QStringLiteral("id")).isNull());
    QCOMPARE(stored(QStringLiteral("Geri Alınan")), 0);
    q.post();
    QCOMPARE(stored(QStringLiteral("Geri Alınan")), 1);
    // One more row, not two: the undone insert does not linger in the result beside the stored
    // one.
    QCOMPARE(q.recordCount(), rows + 1);

    // An edit: edited again with the typed value; cancelled, the row is what the server holds.
    m_dm->beginTransaction();
    q.edit();
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Değişen"));
    q.post();
    m_dm->rollback();
    QVERIFY(q.undoPost());
    // An undone edit returns to Edit with the typed value. cancel() then drops it, and the row
    // shows the server's value from the earlier insert.
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(q.asString(QStringLiteral("adisoyadi")), QStringLiteral("Değişen"));
    q.cancel();
    QCOMPARE(q.asString(QStringLiteral("adisoyadi")), QStringLiteral("Geri Alınan"));
    QCOMPARE(stored(QStringLiteral("Değişen")), 0);
}

void TestDataset::failedPostStaysInEditMode()
{
    Dataset &q = m_dm->islemquery;
    q.close();
    q.setSql({QStringLiteral(" select * from siparisler where id is not null")});
    q.open();
    q.insert();
    q.setValue(QStringLiteral("tutar"), QStringLiteral("not a number"));
    q.setValue(QStringLiteral("aciklama"), QStringLiteral("typed"));
    // A text that is no amount is refused before it reaches a decimal column.
    QVERIFY_THROWS_EXCEPTION(ConvertError, q.post());
    QCOMPARE(q.state(), Dataset::State::Insert);
    QCOMPARE(q.asString(QStringLiteral("aciklama")), QStringLiteral("typed"));
    // Ends the pending insert so the shared dataset is left browsing.
    q.cancel();
}

void TestDataset::serverMessagesKeepTurkishLetters()
{
    // The trigger refuses an empty branch name with a Turkish message, so the message text travels
    // back through DbError.
    TestDb::exec(m_check, QStringLiteral("create or replace trigger subeler_bos before insert on subeler for each row "
                                         "if new.subeadi is null or new.subeadi = '' then signal sqlstate '45000' set message_text = "
                                         "'Şube adı boş olamaz'; end if"));
    Dataset &q = m_dm->islemquery;
    q.close();
    q.setSql({QStringLiteral(" select * from subeler where id is not null ")});
    q.open();
    q.insert();
    q.setValue(QStringLiteral("subeadi"), QString());
    try {
        q.post();
        QFAIL("stored an empty branch name");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Şube adı boş olamaz")), qPrintable(e.message()));
    }
    q.cancel();
    // The trigger would stay on the table after this test, so it is dropped here.
    TestDb::exec(m_check, QStringLiteral("drop trigger subeler_bos"));
}

void TestDataset::largeResultConvertsRowsOnlyWhenRead()
{
    // 50000 calls, telefon 1 to 50000, taken from the server's sequence table.
    TestDb::exec(m_check, QStringLiteral("insert into cagrilar (telefon, tarih) select seq, '2020-1-1' from seq_1_to_50000"));
    Dataset &q = m_dm->gelencagridetayquery;
    q.close();
    // Opened with the dataset's own text, which the reads below show lists the newest first: row 0
    // is 50000 and row 10 is 49990.
    q.open();
    QCOMPARE(q.recordCount(), 50000);
    // Opening and reading the first rows converts a page at most, not the whole result.
    QVERIFY2(q.convertedRows() <= 1000, qPrintable(QString::number(q.convertedRows())));
    QCOMPARE(q.valueAt(0, QStringLiteral("telefon")).toString(), QStringLiteral("50000"));
    QCOMPARE(q.valueAt(10, QStringLiteral("telefon")).toString(), QStringLiteral("49990"));
    QVERIFY2(q.convertedRows() <= 1000, qPrintable(QString::number(q.convertedRows())));
    // Reading the last row reads the last page, not the rows between.
    QCOMPARE(q.valueAt(49999, QStringLiteral("telefon")).toString(), QStringLiteral("1"));
    QVERIFY2(q.convertedRows() <= 2000, qPrintable(QString::number(q.convertedRows())));
    q.last();
    QCOMPARE(q.recNo(), 49999);
    // last() puts the current row on the final index, and eof() is then true.
    QVERIFY(q.eof());
}

void TestDataset::pagedListsMatchTheWholeResult_data()
{
    // text is the statement; order is appended to it, and an empty order means the table's key
    // order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("order");
    // Every call or customer (counted by the server-kept totals), a filtered part (counted),
    // newest first and in the table's key order.
    QTest::newRow("every call, newest first")  << QStringLiteral(" select * from mustericagrilari where id is not null") << QStringLiteral(" order by id desc");
    QTest::newRow("every call, the module's text") << QStringLiteral("select * from mustericagrilari") << QStringLiteral(" order by id desc");
    QTest::newRow("every call, names joined")  << QStringLiteral(" select c.Id AS id,m.adisoyadi AS adisoyadi,c.telefon AS telefon,c.tarih AS tarih,"
                                                                 "c.saat AS saat,c.islemdurumu AS islemdurumu,c.hat AS hat,s.subeadi AS subeadi \n"
                                                                 " from ((cagrilar c left join musteriler m on((m.Id = c.musterino))) left join "
                                                                 "subeler s on((c.sube = s.Id)))\n where c.id is not null") << QStringLiteral(" order by id desc");
    QTest::newRow("calls of three days, names joined") << QStringLiteral(" select c.Id AS id,m.adisoyadi AS adisoyadi,c.telefon AS telefon,c.tarih AS tarih,"
                                                                 "c.saat AS saat,c.islemdurumu AS islemdurumu,c.hat AS hat,s.subeadi AS subeadi \n"
                                                                 " from ((cagrilar c left join musteriler m on((m.Id = c.musterino))) left join "
                                                                 "subeler s on((c.sube = s.Id)))\n where c.id is not null\n and  tarih between \"2020-01-02\" and \"2020-01-04\"\n"
                                                                 " and c.Id between (select min(Id) from cagrilar where tarih between \"2020-01-02\" and \"2020-01-04\")"
                                                                 " and (select max(Id) from cagrilar where tarih between \"2020-01-02\" and \"2020-01-04\")") << QStringLiteral(" order by id desc");
    QTest::newRow("some calls, newest first")  << QStringLiteral(" select * from cagrilar where id is not null and telefon like '%1%'") << QStringLiteral(" order by id desc");
    QTest::newRow("every customer, key order") << QStringLiteral(" select * from musteriler where id is not null ") << QString();
    QTest::newRow("some customers, key order") << QStringLiteral("Select * from musteriler where id is not null and arama not like '%77%'") << QString();
}

void TestDataset::pagedListsMatchTheWholeResult()
{
    QFETCH(QString, text);
    QFETCH(QString, order);
    // 2400 calls spread over five days by seq % 5, and 2400 customers.
    TestDb::exec(m_check, QStringLiteral("insert into cagrilar (telefon, tarih) select seq, '2020-1-1' + interval seq % 5 day from seq_1_to_2400"));
    TestDb::exec(m_check, QStringLiteral("insert into musteriler (adisoyadi, telefon1) select concat('Müşteri ', seq), seq from seq_1_to_2400"));
    // Gaps in the keys, as deletes leave them.
    TestDb::exec(m_check, QStringLiteral("delete from cagrilar where id % 7 = 0"));
    TestDb::exec(m_check, QStringLiteral("delete from musteriler where id % 7 = 0"));
    QStringList ids;
    {
        QSqlQuery all(m_check);
        // The reference list is read in one query through the check connection; with no order
        // given it is sorted by id.
        QVERIFY(all.exec(text + (order.isEmpty() ? QStringLiteral(" order by id") : order)));
        while (all.next())
            ids << all.value(QStringLiteral("id")).toString();
    }
    // Enough rows that a page is well short of the whole, so the limits checked below mean
    // something.
    QVERIFY(ids.size() > 1200);

    Dataset &q = m_dm->islemquery;
    q.setSql({ text });
    if (!order.isEmpty())
        q.addSql(order);
    q.open();
    QCOMPARE(q.recordCount(), ids.size());
    // For the three-day list, the row count must still match with the gunluk counter at 0. The
    // counter is set back to 1 and the list is opened again.
    if (text.contains(QLatin1String("tarih between"))) {
        // Counted through the date index while the per-day counts are not complete.
        TestDb::exec(m_check, QStringLiteral("update sayaclar set deger = 0 where ad = 'gunluk'"));
        q.open();
        const int sayilan = q.recordCount();
        TestDb::exec(m_check, QStringLiteral("update sayaclar set deger = 1 where ad = 'gunluk'"));
        QCOMPARE(sayilan, ids.size());
        q.open();
    }
    // Opening converts at most 500 rows, however long the list is.
    QVERIFY(q.convertedRows() <= 500);
    // A row another desk stores once the list is open stays out of it, at the end as in the count.
    TestDb::exec(m_check, text.contains(QLatin1String("musteriler"))
            ? QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Sonradan', '111')")
            : QStringLiteral("insert into cagrilar (telefon, tarih) values ('111', '2020-1-3')"));
    // The jump to the end reads the last page only.
    q.last();
    QCOMPARE(q.recNo(), ids.size() - 1);
    QCOMPARE(q.value(QStringLiteral("id")).toString(), ids.last());
    QVERIFY(q.convertedRows() <= 1000);
    // A row deleted at the back (a view's rows cannot be).
    if (!text.contains(QLatin1String("mustericagrilari")) && !text.contains(QLatin1String(" join "))) {
        // The third row from the end is deleted on the server, and the reference list drops it at
        // the same position.
        q.setRecNo(ids.size() - 3);
        const QString gone = q.value(QStringLiteral("id")).toString();
        q.remove();
        ids.removeAt(ids.size() - 3);
        const QString table = text.contains(QLatin1String("musteriler")) ? QStringLiteral("musteriler") : QStringLiteral("cagrilar");
        QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select count(*) from %1 where id = %2").arg(table, gone)).toInt(), 0);
    }
    // Read from the back past the middle, then from the front to meet it: every row once, in order.
    QStringList seen(ids.size());
    // Reads the back two thirds first; with 2100 rows that is rows 2099 down to 700, leaving the
    // front pass to meet them.
    for (int r = ids.size() - 1; r >= ids.size() / 3; --r)
        seen[r] = q.valueAt(r, QStringLiteral("id")).toString();
    for (int r = 0; r < ids.size(); ++r) {
        const QString id = q.valueAt(r, QStringLiteral("id")).toString();
        // Any row read twice must give the same id both times, so the pages cannot overlap wrongly
        // or shift.
        QVERIFY2(seen[r].isEmpty() || seen[r] == id, qPrintable(QStringLiteral("row %1").arg(r)));
        seen[r] = id;
    }
    QCOMPARE(seen, ids);
    // The delete took one row out of the count, and the reads added none.
    QCOMPARE(q.recordCount(), ids.size());
}

void TestDataset::datesCompareAsCalendarDays_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("expected");
    QTest::newRow("unpadded equals") << QStringLiteral(" and tarih= \"2017-1-5\"") << 1;
    QTest::newRow("padded equals") << QStringLiteral(" and tarih= \"2017-01-05\"") << 1;
    QTest::newRow("month range") << QStringLiteral(" and  tarih between \"2017-1-1\" and \"2017-1-31\"") << 2;
    QTest::newRow("same day both ends") << QStringLiteral(" and  tarih between \"2017-1-31\" and \"2017-1-31\"") << 1;
    // A between whose start is after its end matches nothing, not the range reversed.
    QTest::newRow("start after end") << QStringLiteral(" and  tarih between \"2017-1-31\" and \"2017-1-1\"") << 0;
}

void TestDataset::datesCompareAsCalendarDays()
{
    QFETCH(QString, condition);
    QFETCH(int, expected);
    // Stored from the unpadded text, as the program writes it.
    Dataset &w = m_dm->islemquery;
    // Stored through a bound value in the unpadded form; padded and unpadded conditions must both
    // match it as the same calendar day.
    for (const QString &day : {QStringLiteral("2017-1-5"), QStringLiteral("2017-1-31"), QStringLiteral("2017-2-1")}) {
        w.setSql({QStringLiteral("insert into cagrilar (tarih) Values(:t)")});
        w.setParam(QStringLiteral("t"), day);
        w.execute();
    }
    Dataset &q = m_dm->gelencagriquery;
    q.close();
    q.setSql({QStringLiteral(" select * from cagrilar where id is not null"), condition});
    q.open();
    QCOMPARE(q.recordCount(), expected);
}

void TestDataset::nullStateIsExcludedByEqualityAndInequality()
{
    // One NULL state, one 'HAZIRLANIYOR', and one 'İPTAL EDİLDİ'.
    TestDb::exec(m_check, QStringLiteral("insert into siparisler (durum) values (NULL),('HAZIRLANIYOR'),('İPTAL EDİLDİ')"));
    Dataset &q = m_dm->siparisdetayquery;
    // A NULL state fails both = and <>, so <> "TESLİM EDİLDİ" gives 2, not 3, and adding <> "İPTAL
    // EDİLDİ" leaves only 'HAZIRLANIYOR'.
    const QVector<QPair<QString, int>> cases{
        {QString(), 3},
        {QStringLiteral(" and durum <> \"TESLİM EDİLDİ\""), 2},
        {QStringLiteral(" and durum = \"İPTAL EDİLDİ\""), 1},
        {QStringLiteral(" and durum <> \"TESLİM EDİLDİ\" and durum <> \"İPTAL EDİLDİ\""), 1},
    };
    for (const auto &c : cases) {
        q.close();
        // The text is reset on each pass, so each condition is added to the base statement alone,
        // not on top of the one before.
        q.setSql({QStringLiteral(" select * from siparisdetay where id is not null ")});
        if (!c.first.isEmpty())
            q.addSql(c.first);
        q.open();
        QCOMPARE(q.recordCount(), c.second);
    }
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
