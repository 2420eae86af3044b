// Amounts typed and shown the Turkish way, and a decimal column that refuses what is not one.
#include "datamodule.h"
#include "errors.h"
#include "testdb.h"
#include "tutar.h"

#include <QTest>

class TestTutar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oku_data();
    void oku();
    void yaz_data();
    void yaz();
    void sunucuyaYalnizTutarGider();
};

// Rows give what oku stores: a dot decimal with two places, empty for blank input, RED for
// refused. A dot followed by three digits is a thousands group, so 1.250 gives 1250.00. A dot
// followed by one or two digits is the decimal mark, so 1.25 stays 1.25.
void TestTutar::oku_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("saklanan"); // "RED" when refused

    QTest::newRow("decimal comma")      << "125,50"         << "125.50";
    QTest::newRow("thousands dot")      << "1.250"          << "1250.00";
    QTest::newRow("both")               << "1.250,50"       << "1250.50";
    QTest::newRow("whole")              << "1250"           << "1250.00";
    QTest::newRow("decimal dot")        << "1250.50"        << "1250.50";
    QTest::newRow("blanks around")      << " 125 "          << "125.00";
    QTest::newRow("one decimal")        << "125,5"          << "125.50";
    QTest::newRow("millions")           << "1.250.000,05"   << "1250000.05";
    QTest::newRow("dot, two digits")    << "1.25"           << "1.25";
    QTest::newRow("leading zeros")      << "007,10"         << "7.10";
    QTest::newRow("zero")               << "0"              << "0.00";
    QTest::newRow("empty")              << ""               << "";
    QTest::newRow("blank")              << "   "            << "";
    QTest::newRow("largest")            << "9999999999,99"  << "9999999999.99";
    QTest::newRow("two commas")         << "1,2,3"          << "RED";
    QTest::newRow("letter")             << "12a"            << "RED";
    QTest::newRow("two decimal dots")   << "1.25.0"         << "RED";
    // After a comma at most two digits may follow, so 1,250 is refused rather than read as a
    // thousand.
    QTest::newRow("three decimals")     << "1,250"          << "RED";
    QTest::newRow("english form")       << "1,250.50"       << "RED";
    // Once a comma marks the decimals, each dot group must hold three digits.
    QTest::newRow("short group")        << "1.25,50"        << "RED";
    QTest::newRow("four after dot")     << "12.3456"        << "RED";
    QTest::newRow("negative")           << "-5"             << "RED";
    QTest::newRow("inner blank")        << "1 250"          << "RED";
    QTest::newRow("trailing comma")     << "125,"           << "RED";
    // Eleven whole digits pass the largest amount, ten nines with two decimals.
    QTest::newRow("too large")          << "12345678901"    << "RED";
    QTest::newRow("arabic digits")      << "١٢٣"            << "RED";
}

void TestTutar::oku()
{
    QFETCH(QString, yazilan);
    QFETCH(QString, saklanan);
    const auto okunan = Tutar::oku(yazilan);
    if (saklanan == QLatin1String("RED")) {
        // On refusal oku gives an empty optional; any text it did give is printed to explain the
        // failure.
        QVERIFY2(!okunan, qPrintable(okunan.value_or(QString())));
        // Refused text must also make Tutar::deger throw ConvertError.
        QVERIFY_THROWS_EXCEPTION(ConvertError, Tutar::deger(QStringLiteral("Tutar"), yazilan));
        return;
    }
    QVERIFY(okunan);
    QCOMPARE(*okunan, saklanan);
}

// yaz shows dot thousands groups, a comma and two decimals. Server text 12.5000 becomes 12,50,
// while typed 1.250 is read as a thousands group and becomes 1.250,00. Text that is no amount
// comes back unchanged, null gives empty, and a minus sign is kept.
void TestTutar::yaz_data()
{
    QTest::addColumn<QVariant>("deger");
    QTest::addColumn<QString>("gorunen");

    QTest::newRow("server text")    << QVariant(QStringLiteral("240.00"))     << "240,00";
    QTest::newRow("thousands")      << QVariant(QStringLiteral("1250.5"))     << "1.250,50";
    QTest::newRow("millions")       << QVariant(QStringLiteral("1250000.00")) << "1.250.000,00";
    QTest::newRow("extra zeros")    << QVariant(QStringLiteral("12.5000"))    << "12,50";
    QTest::newRow("number")         << QVariant(1250.5)                       << "1.250,50";
    QTest::newRow("typed")          << QVariant(QStringLiteral("1.250"))      << "1.250,00";
    QTest::newRow("not an amount")  << QVariant(QStringLiteral("12a"))        << "12a";
    QTest::newRow("null")           << QVariant()                             << "";
    QTest::newRow("negative")       << QVariant(QStringLiteral("-1250.00"))   << "-1.250,00";
}

void TestTutar::yaz()
{
    QFETCH(QVariant, deger);
    QFETCH(QString, gorunen);
    QCOMPARE(Tutar::yaz(deger), gorunen);
}

// Through a dataset to the server: a Turkish amount is stored exactly; text that is not an amount
// is refused with the field's name and nothing is written.
void TestTutar::sunucuyaYalnizTutarGider()
{
    TestDb::recreate(QStringLiteral("t_tutar"));
    Tdm tdm;
    tdm.setConnectionSettings(TestDb::settings(QStringLiteral("t_tutar")));
    QSqlDatabase db = TestDb::open(QStringLiteral("t_tutar"));
    Dataset &s = tdm.siparislerquery;
    s.close();
    s.setSql({ QStringLiteral("select * from siparisler where id is not null") });
    s.open();
    s.append();
    s.setValue(QStringLiteral("aciklama"), QStringLiteral("lahmacun"));
    s.setValue(QStringLiteral("tutar"), QStringLiteral("1.250,50"));
    s.post();
    // Casting to char reads the decimal column as text, so the stored value is compared digit for
    // digit with no floating point between.
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("1250.50"));

    s.edit();
    // The same row is given text that is no amount; post must throw ConvertError naming the field
    // and the text.
    s.setValue(QStringLiteral("tutar"), QStringLiteral("12a"));
    try {
        s.post();
        QFAIL("12a was stored");
    } catch (const ConvertError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Tutar")) && e.message().contains(QStringLiteral("12a")),
                 qPrintable(e.message()));
    }
    // A refused post leaves the dataset editing, so cancel is needed, and the server row must
    // still hold the first amount.
    QVERIFY(s.isEditing());
    s.cancel();
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("1250.50"));
}

QTEST_GUILESS_MAIN(TestTutar)
#include "tst_tutar.moc"
