// Date and time text forms, the program folder, the day count, and velorin.ini.
#include "clock.h"
#include "errors.h"
#include "inifile.h"
#include "textutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name without it runs once per row, reading the columns with QFETCH.
class TestTextUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tarihSet_data();
    void tarihSet();
    void localeForms();
    void shortDateParse_data();
    void shortDateParse();
    void gunfarki_data();
    void gunfarki();
    void programFolderEndsWithSeparator();
    void clockCanBePinned();

    void iniMissingGivesDefaults();
    void iniWritesKeepOtherLinesAndTurkishText();
    void iniNewFileIsOwnerOnly();
};

// TarihSet joins year, month and day with dashes and pads neither, so 5 January 2017 gives
// 2017-1-5 while 25 December keeps its two digits.
void TestTextUtil::tarihSet_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 Jan") << QDate(2017, 1, 5) << QStringLiteral("2017-1-5");
    QTest::newRow("25 Dec") << QDate(2017, 12, 25) << QStringLiteral("2017-12-25");
    QTest::newRow("1 Oct") << QDate(2017, 10, 1) << QStringLiteral("2017-10-1");
    QTest::newRow("9 Sep") << QDate(2017, 9, 9) << QStringLiteral("2017-9-9");
}

void TestTextUtil::tarihSet()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(TarihSet(date), text);
}

void TestTextUtil::localeForms()
{
    // Fixed Turkish forms whatever the machine's locale says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Day and month are padded to two digits and joined by dots, even with an English default
    // locale set.
    QCOMPARE(kisaTarih(QDate(2017, 1, 25)), QStringLiteral("25.01.2017"));
    QCOMPARE(uzunSaat(QTime(15, 13, 39)), QStringLiteral("15:13:39"));
    // Each part of the time is padded and the hour is in 24-hour form: 9:05:07 gives 09:05:07.
    QCOMPARE(uzunSaat(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    QCOMPARE(kisaTarih(QDate(2017, 1, 25)) + QLatin1Char(' ') + uzunSaat(QTime(15, 13, 39)),
             QStringLiteral("25.01.2017 15:13:39"));
}

// An invalid QDate marks text that must be refused. Eight bare digits read as day, month and
// four-digit year, and six digits as day, month and two-digit year. Slashes also take a two-digit
// year, and 26 becomes 2026 while 76 becomes 1976.
void TestTextUtil::shortDateParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: an error is expected
    QTest::newRow("padded")          << QStringLiteral("25.01.2017") << QDate(2017, 1, 25);
    QTest::newRow("unpadded")        << QStringLiteral("5.1.2017")   << QDate(2017, 1, 5);
    QTest::newRow("digits alone")    << QStringLiteral("14122026")   << QDate(2026, 12, 14);
    QTest::newRow("six digits")      << QStringLiteral("141226")     << QDate(2026, 12, 14);
    QTest::newRow("slashes")         << QStringLiteral("14/12/26")   << QDate(2026, 12, 14);
    QTest::newRow("slashes, 19xx")   << QStringLiteral("14/12/76")   << QDate(1976, 12, 14);
    QTest::newRow("empty")           << QString()                    << QDate();
    QTest::newRow("mask left empty") << QStringLiteral("  .  .    ") << QDate();
    // An impossible day is refused, not rolled over into March, in both the dotted and the
    // bare-digit form.
    QTest::newRow("31 Feb")          << QStringLiteral("31.02.2017") << QDate();
    QTest::newRow("31 Feb, digits")  << QStringLiteral("31022017")   << QDate();
    // Dots and slashes may not be mixed, and seven digits fit neither digit form.
    QTest::newRow("mixed signs")     << QStringLiteral("14.12/2026") << QDate();
    QTest::newRow("seven digits")    << QStringLiteral("1412202")    << QDate();
    QTest::newRow("other form")      << QStringLiteral("2017-01-25") << QDate();
}

void TestTextUtil::shortDateParse()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // tarihOku reports failure with an invalid QDate, while kisaTarihCevir throws ConvertError; on
    // a valid row both must give the same date.
    QCOMPARE(tarihOku(text), date);
    if (date.isValid()) {
        QCOMPARE(kisaTarihCevir(text), date);
        return;
    }
    try {
        kisaTarihCevir(text);
        QFAIL("no error for an invalid date");
    } catch (const ConvertError &e) {
        // Only text that is empty after trimming gets the first message. The mask row keeps its
        // dots, so it gets the second message quoting ".  .".
        const QString expected = text.trimmed().isEmpty()
            ? QStringLiteral("Tarih yazılmamış. Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).")
            : QStringLiteral("“%1” geçerli bir tarih değil. Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).").arg(text.trimmed());
        QCOMPARE(e.message(), expected);
    }
}

// gunfarki counts both ends, so 20 to 25 January is six days and the same day is one. A day before
// the start gives zero, and 31 December to 1 January is two.
void TestTextUtil::gunfarki_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("days");
    QTest::newRow("20 to 25") << QDate(2017, 1, 20) << QDate(2017, 1, 25) << 6;
    QTest::newRow("next day") << QDate(2017, 1, 20) << QDate(2017, 1, 21) << 2;
    QTest::newRow("same day") << QDate(2017, 1, 20) << QDate(2017, 1, 20) << 1;
    QTest::newRow("day before") << QDate(2017, 1, 20) << QDate(2017, 1, 19) << 0;
    QTest::newRow("across a year") << QDate(2016, 12, 31) << QDate(2017, 1, 1) << 2;
}

void TestTextUtil::gunfarki()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, days);
    QCOMPARE(::gunfarki(from, to), days);
}

void TestTextUtil::programFolderEndsWithSeparator()
{
    QVERIFY(programklasoru().endsWith(QDir::separator()));
    setProgramKlasoru(QStringLiteral("/tmp/x"));
    // setProgramKlasoru adds the separator when missing, turning /tmp/x into /tmp/x/, but the root
    // stays / rather than doubling it.
    QCOMPARE(programklasoru(), QDir::toNativeSeparators(QStringLiteral("/tmp/x/")));
    setProgramKlasoru(QStringLiteral("/"));
    QCOMPARE(programklasoru(), QDir::toNativeSeparators(QStringLiteral("/")));
    setProgramKlasoru(QString());
}

void TestTextUtil::clockCanBePinned()
{
    // setNow pins the time the program reads, and advance(21) moves it on 21 seconds, so 15:13:39
    // rolls over to 15:14:00; reset goes back to the machine's clock.
    Clock::setNow(QDateTime(QDate(2017, 1, 25), QTime(15, 13, 39)));
    QCOMPARE(Clock::today(), QDate(2017, 1, 25));
    Clock::advance(21);
    QCOMPARE(Clock::time(), QTime(15, 14, 0));
    Clock::reset();
    QCOMPARE(Clock::today(), QDate::currentDate());
}

void TestTextUtil::iniMissingGivesDefaults()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("velorin.ini")));
    // With no file at the path, each read gives the default passed in.
    QCOMPARE(ini.readString(QStringLiteral("Baglanti"), QStringLiteral("ip"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(ini.readInteger(QStringLiteral("Program"), QStringLiteral("yedekgun"), 7), 7);
    QFile f(ini.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A value that is not a number, here written with CRLF endings, still makes readInteger fall
    // back to 7.
    f.write("[Program]\r\nyedekgun=abc\r\n");
    f.close();
    QCOMPARE(ini.readInteger(QStringLiteral("Program"), QStringLiteral("yedekgun"), 7), 7);
    QCOMPARE(ini.readString(QStringLiteral("Baglanti"), QStringLiteral("ip")), QString());
}

void TestTextUtil::iniWritesKeepOtherLinesAndTurkishText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velorin.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; elle yazılmış\r\n[Baglanti]\r\nip=10.0.0.5\r\ncihaz=COM5\r\n\r\n[Program]\r\nyedekgun=7\r\n");
    f.close();
    IniFile ini(path);
    // Sections and keys match without regard to case, so program/YEDEKGUN replaces the existing
    // yedekgun line; the count at the end checks that no second line was added.
    ini.writeString(QStringLiteral("Program"), QStringLiteral("yedekklasor"), QStringLiteral("/home/şükrü/Yedek Ğİ"));
    ini.writeString(QStringLiteral("program"), QStringLiteral("YEDEKGUN"), QStringLiteral("3"));
    // A section missing from the file is added, and a second IniFile on the path reads back every
    // value, the non-ASCII text included.
    ini.writeString(QStringLiteral("Yeni"), QStringLiteral("a"), QStringLiteral("b"));

    IniFile again(path);
    QCOMPARE(again.readString(QStringLiteral("Program"), QStringLiteral("yedekklasor")), QStringLiteral("/home/şükrü/Yedek Ğİ"));
    QCOMPARE(again.readInteger(QStringLiteral("Program"), QStringLiteral("yedekgun"), 0), 3);
    QCOMPARE(again.readString(QStringLiteral("Baglanti"), QStringLiteral("cihaz")), QStringLiteral("COM5"));
    QCOMPARE(again.readString(QStringLiteral("Yeni"), QStringLiteral("a")), QStringLiteral("b"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The comment and the lines before the changed section come back byte for byte.
    QVERIFY(text.startsWith(QStringLiteral("; elle yazılmış\r\n[Baglanti]\r\nip=10.0.0.5\r\n")));
    QCOMPARE(text.count(QStringLiteral("yedekgun"), Qt::CaseInsensitive), 1);
}

void TestTextUtil::iniNewFileIsOwnerOnly()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("velorin.ini")));
    // The file made by this first write must be readable by its owner and not by group or others.
    ini.writeString(QStringLiteral("Baglanti"), QStringLiteral("sifre"), QStringLiteral("gizli"));
    const auto perms = QFile::permissions(ini.path());
    QVERIFY(perms & QFileDevice::ReadOwner);
    QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
}

QTEST_GUILESS_MAIN(TestTextUtil)
#include "tst_textutil.moc"
