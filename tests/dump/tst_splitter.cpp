// The statement splitter on tricky scripts, without a server.
#include "dumpsplitter.h"
#include "errors.h"

#include <QTest>

// Each slot runs SqlSplitter::split on an in-memory script, so no server or connection is needed.
class TestSplitter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statements_data();
    void statements();
    void startLines();
    void nulByteIsNoScript();
    void emptyDelimiterIsAnError();
};

// Each row pairs a script with the statement texts split must return, delimiters removed. Ordinary
// comments are stripped, while conditional ones are kept as written.
void TestSplitter::statements_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("semicolon in single quotes")
        << QByteArray("SELECT 'a;b'; SELECT 2") << QByteArrayList { "SELECT 'a;b'", "SELECT 2" };
    QTest::newRow("semicolon in double quotes")
        << QByteArray("SELECT \"a;b\";") << QByteArrayList { "SELECT \"a;b\"" };
    QTest::newRow("semicolon in backticks")
        << QByteArray("SELECT 1 AS `a;b`;") << QByteArrayList { "SELECT 1 AS `a;b`" };
    QTest::newRow("escaped single quote")
        << QByteArray("SELECT 'it\\'s; x'; SELECT 2;") << QByteArrayList { "SELECT 'it\\'s; x'", "SELECT 2" };
    QTest::newRow("escaped double quote")
        << QByteArray("SELECT \"a\\\";b\";") << QByteArrayList { "SELECT \"a\\\";b\"" };
    QTest::newRow("doubled quotes") << QByteArray("SELECT 'it''s;', \"x\"\";\";")
                                    << QByteArrayList { "SELECT 'it''s;', \"x\"\";\"" };
    // The doubled backslash is one escaped backslash, so the following quote closes the string.
    QTest::newRow("escaped backslash ends string")
        << QByteArray("SELECT 'a\\\\'; SELECT 2;") << QByteArrayList { "SELECT 'a\\\\'", "SELECT 2" };
    // Inside backticks a backslash escapes nothing, so the backtick after it closes the name.
    QTest::newRow("backslash in backticks is plain")
        << QByteArray("SELECT 1 AS `a\\`; SELECT 2;") << QByteArrayList { "SELECT 1 AS `a\\`", "SELECT 2" };
    // The comment runs to the line end, but the line break itself stays in the statement.
    QTest::newRow("dash dash space comment")
        << QByteArray("SELECT 1 -- x; y\n+ 2;") << QByteArrayList { "SELECT 1 \n+ 2" };
    QTest::newRow("dash dash without space is arithmetic")
        << QByteArray("SELECT 5--1;") << QByteArrayList { "SELECT 5--1" };
    QTest::newRow("hash comment") << QByteArray("SELECT 1; # a; b\nSELECT 2;")
                                  << QByteArrayList { "SELECT 1", "SELECT 2" };
    QTest::newRow("quote inside line comment")
        << QByteArray("SELECT 1; -- it's\nSELECT 2;") << QByteArrayList { "SELECT 1", "SELECT 2" };
    // Here the dropped comment leaves SELECT 1. In the next row the spaces around the comment
    // remain and none is added.
    QTest::newRow("block comment dropped")
        << QByteArray("SELECT/* a; it's */1;") << QByteArrayList { "SELECT 1" };
    QTest::newRow("block comment over lines")
        << QByteArray("SELECT 1 /* a;\n b; */ + 2;") << QByteArrayList { "SELECT 1  + 2" };
    QTest::newRow("conditional comment kept")
        << QByteArray("/*!40101 SET NAMES utf8 */;") << QByteArrayList { "/*!40101 SET NAMES utf8 */" };
    QTest::newRow("MariaDB conditional comment kept") << QByteArray(
        "/*M!100616 SET NOTE_VERBOSITY=1 */;") << QByteArrayList { "/*M!100616 SET NOTE_VERBOSITY=1 */" };
    // DELIMITER lines, in either letter case, change the delimiter and are not returned as
    // statements. Semicolons inside a block then no longer split it.
    QTest::newRow("delimiter blocks")
        << QByteArray("DELIMITER ;;\nCREATE TRIGGER t BEGIN SELECT 1; END;;\ndelimiter //\n"
                      "CREATE PROCEDURE p() BEGIN SELECT 'x;'; END//\nDELIMITER ;\nSELECT 2;")
        << QByteArrayList { "CREATE TRIGGER t BEGIN SELECT 1; END",
               "CREATE PROCEDURE p() BEGIN SELECT 'x;'; END", "SELECT 2" };
    // Though it starts a line, this delimiter continues an open statement. It is plain text and
    // the semicolon ends the statement.
    QTest::newRow("delimiter word inside a statement")
        << QByteArray("SELECT 1,\ndelimiter;") << QByteArrayList { "SELECT 1,\ndelimiter" };
    QTest::newRow("last statement without delimiter")
        << QByteArray("SELECT 1;\nSELECT 2\n\n") << QByteArrayList { "SELECT 1", "SELECT 2" };
    // Statements holding only whitespace or nothing between delimiters are dropped.
    QTest::newRow("empty statements")
        << QByteArray("SELECT 1;;\n ; SELECT 2;") << QByteArrayList { "SELECT 1", "SELECT 2" };
    // The whole line is dropped, not kept like other conditional comments.
    QTest::newRow("sandbox line") << QByteArray("/*M!999999\\- enable the sandbox mode */\nSELECT 1;")
                                  << QByteArrayList { "SELECT 1" };
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSELECT 1;") << QByteArrayList { "SELECT 1" };
    QTest::newRow("line breaks and comments inside a string")
        << QByteArray("INSERT INTO t VALUES ('a\n-- b; c\n# d /* e */');")
        << QByteArrayList { "INSERT INTO t VALUES ('a\n-- b; c\n# d /* e */')" };
    // CR LF between statements is dropped, while CR LF inside a statement is kept.
    QTest::newRow("CR LF line ends") << QByteArray("SELECT 1;\r\nSELECT\r\n 2;\r\n")
                                     << QByteArrayList { "SELECT 1", "SELECT\r\n 2" };
    // The trailing comment produces no statement.
    QTest::newRow("two statements on one line with comment after")
        << QByteArray("SET a=1; SET b=2; -- done") << QByteArrayList { "SET a=1", "SET b=2" };
}

void TestSplitter::statements()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArrayList, expected);
    QByteArrayList got;
    for (const auto &st : SqlSplitter::split(script))
        got << st.text;
    QCOMPARE(got, expected);
}

void TestSplitter::startLines()
{
    const auto list = SqlSplitter::split("-- header\n\nSELECT 1;\nSELECT\n2; SELECT 3;\n");
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).line, 3);
    QCOMPARE(list.at(1).line, 4);
    QCOMPARE(list.at(2).line, 5);
}

void TestSplitter::nulByteIsNoScript()
{
    // The explicit length keeps the zero bytes. A script containing one is rejected with FileError
    // instead of being split.
    QVERIFY_THROWS_EXCEPTION(FileError, SqlSplitter::split(QByteArray("SELECT 1;\nPK\x03\x04\0\0\x14", 17)));
}

void TestSplitter::emptyDelimiterIsAnError()
{
    // DELIMITER with nothing after it is a FileError, not an empty delimiter.
    QVERIFY_THROWS_EXCEPTION(FileError, SqlSplitter::split("DELIMITER\nSELECT 1;"));
}

QTEST_GUILESS_MAIN(TestSplitter)
#include "tst_splitter.moc"
