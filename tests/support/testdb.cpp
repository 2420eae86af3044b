/*
 * Manages the MySQL test databases: it connects to the test server whose port is read from the
 * server folder, drops and recreates databases with the schema file and migrations, truncates the
 * program tables between tests, and starts or stops the server through the tavlora-db.sh script.
 * Connections are cached by name and reopened only when their database changes. Every failure,
 * from a missing port file to a failing statement, is thrown as DbError carrying the server's
 * text.
 */
#include "testdb.h"
#include "textutil.h"

#include "migrations.h"

#include "errors.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestDb {

QString serverDir()
{
    return qEnvironmentVariable("TAVLORA_TEST_DBDIR");
}

int port()
{
    QFile f(serverDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("the test server is not running (no %1)").arg(f.fileName()));
    // Throws when the port file is missing; text that is not a number gives port 0.
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

Tdm::ConnectionSettings settings(const QString &db)
{
    Tdm::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port();
    s.database = db;
    s.user = QStringLiteral("tavlora_test");
    s.password = QStringLiteral("tavlora_test");
    return s;
}

void writeIni(const QString &path, const QString &db)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("cannot write ") + path);
    f.write(QStringLiteral("[Baglanti]\nip=127.0.0.1\nport=%1\nveritabani=%2\nkullanici=tavlora_test\n"
                           "sifre=tavlora_test\n")
                .arg(port())
                .arg(db)
                .toUtf8());
}

static QSqlDatabase connect(const QString &connection, const QString &db)
{
    // An existing connection is fetched with open set to false, so it is not reopened with its old
    // settings before the check below.
    QSqlDatabase c = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    // Reused as is only while open on the same database; otherwise it is closed and reopened with
    // the test account for the new database.
    if (c.isOpen() && c.databaseName() == db)
        return c;
    c.close();
    const auto s = settings(db);
    c.setHostName(s.host);
    c.setPort(s.port);
    c.setUserName(s.user);
    c.setPassword(s.password);
    c.setDatabaseName(db);
    if (!c.open())
        throw DbError(c.lastError().text());
    return c;
}

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sql + QLatin1Char('\n') + q.lastError().text());
}

QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sql + QLatin1Char('\n') + q.lastError().text());
    // A query with no row gives an invalid QVariant rather than an error.
    return q.next() ? q.value(0) : QVariant();
}

void loadSchema(QSqlDatabase db)
{
    loadSchemaFile(db, qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/data/schema.sql"));
}

void loadSchemaFile(QSqlDatabase db, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read ") + f.fileName());
    QString text = QString::fromUtf8(f.readAll());
    // Only whole lines starting with -- are removed; MultilineOption makes ^ and $ match at each
    // line.
    text.remove(QRegularExpression(QStringLiteral("^--[^\n]*$"), QRegularExpression::MultilineOption));
    // The schema has no semicolons inside literals: one statement per exec.
    for (const QString &stmt : text.split(QLatin1Char(';'))) {
        if (!stmt.trimmed().isEmpty())
            exec(db, stmt);
    }
}

void recreateEmpty(const QString &db)
{
    // An empty database name lets the admin connection drop and create databases without being
    // attached to any of them.
    QSqlDatabase admin = connect(QStringLiteral("testadmin"), QString());
    exec(admin, QStringLiteral("drop database if exists `%1`").arg(db));
    exec(admin, QStringLiteral("create database `%1` character set utf8mb4 collate utf8mb4_turkish_ci").arg(db));
}

void recreate(const QString &db)
{
    QSqlDatabase admin = connect(QStringLiteral("testadmin"), QString());
    exec(admin, QStringLiteral("drop database if exists `%1`").arg(db));
    exec(admin, QStringLiteral("create database `%1` character set utf8mb4 collate utf8mb4_turkish_ci").arg(db));
    // The schema is loaded over its own connection, testschema, and Migrations::upgrade then
    // brings it up to date.
    QSqlDatabase schemaDb = open(db, QStringLiteral("testschema"));
    loadSchema(schemaDb);
    Migrations::upgrade(schemaDb);
    // Rings journalled by an earlier run belong to the database just dropped.
    QFile::remove(veriklasoru() + QStringLiteral("/cagrilar.gunluk"));
}

QSqlDatabase open(const QString &db, const QString &connection)
{
    return connect(connection, db);
}

void clearTables(QSqlDatabase db)
{
    // Truncating the users and rights tables as well lets each test build them from nothing.
    for (const char *t : {"cagrilar", "musteriler", "musteri_ngram", "gunluksayaclar", "siparisler", "subeler", "kullanicilar", "kullaniciyetkiler", "urunler"})
        exec(db, QStringLiteral("truncate table ") + QLatin1String(t));
    // TRUNCATE runs no triggers: the server-kept totals start again from the empty tables (the
    // search index, emptied with its customers, stays complete).
    exec(db, QStringLiteral("update sayaclar set deger = 0 where ad not in ('aramaindeksi', 'gunluk')"));
}

static void runFixture(const QString &command)
{
    const QString script = qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-db.sh");
    QStringList args{command, serverDir()};
    // start passes the current port, read from the port file before the script runs, so the server
    // comes back on the same port.
    if (command == QLatin1String("start"))
        args << QString::number(port());
    QProcess p;
    p.start(script, args);
    p.waitForFinished(60000);
    // A non-zero exit throws with the script's standard error.
    if (p.exitCode() != 0)
        throw DbError(QString::fromLocal8Bit(p.readAllStandardError()));
}

int closedPort()
{
    // Binding to port 0 makes the system pick a free loopback port; the socket is closed at once,
    // so the returned port has no listener.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0)
        ::close(s);
    // Zero means that socket, bind or getsockname failed.
    if (port == 0)
        throw DbError(QStringLiteral("no free loopback port"));
    return port;
}

void stopServer()
{
    runFixture(QStringLiteral("stop"));
}

void startServer()
{
    runFixture(QStringLiteral("start"));
}

} // namespace TestDb
