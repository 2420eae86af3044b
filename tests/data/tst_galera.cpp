// A three-node MariaDB Galera cluster on this machine's loopback (tools/db/tavlora-galera.sh):
// five headless desks spread over the nodes take calls while one node is killed with SIGKILL.
// No call is lost or taken up twice, the desks of the dead node go on through another node,
// and a backup made through a node restores through another. Skipped without galera-4.
#include "calldesk.h"
#include "datamodule.h"
#include "errors.h"
#include "serverlink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <thread>

namespace
{
const QString Db = QStringLiteral("tavlora");
const QString GeriDb = QStringLiteral("tavlora_geri");
const QString User = QStringLiteral("tavlora_app");
// The node killed mid-run: the first of the list, where the run's own check reads too.
constexpr int Killed = 1;

QString galeraScript()
{
    return qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-galera.sh");
}

QString bin(const QString &name)
{
    return qEnvironmentVariable("TAVLORA_BIN_DIR") + QLatin1Char('/') + name;
}

// Runs a program to its end; its standard output, or a null string when it failed (its error
// output is shown).
QString run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "did not end in time";
        return QString();
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:" << p.exitCode() << out;
        return QString();
    }
    return out.isNull() ? QStringLiteral("") : out;
}

// The "key=value ..." pairs of the harness's result line.
QHash<QString, QString> resultLine(const QString &out)
{
    QHash<QString, QString> r;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^result (.*)$"), QRegularExpression::MultilineOption).match(out);
    for (const QString &kv : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        r.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    return r;
}

// What the harness says of one desk: its servers in order and what it did after the hook.
struct DeskLine {
    QStringList servers;
    int rings = -1, stored = -1, taken = -1;
    QString mark;
};

DeskLine deskLine(const QString &out, int desk)
{
    DeskLine d;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^servers masa%1 (.*) \\| after the hook: rings (\\d+) stored (\\d+) "
                                            "taken up (\\d+) \\| mark (\\S+)$")
                                 .arg(desk),
            QRegularExpression::MultilineOption)
              .match(out);
    if (!m.hasMatch())
        return d;
    d.servers = m.captured(1).split(QStringLiteral(" > "));
    d.rings = m.captured(2).toInt();
    d.stored = m.captured(3).toInt();
    d.taken = m.captured(4).toInt();
    d.mark = m.captured(5);
    return d;
}
} // namespace

class TestGalera : public QObject
{
    Q_OBJECT

public:
    ~TestGalera() override { stopCluster(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void numberStoredOnAnotherNodeJustBeforeIsFound();
    void numberStoredOnAnotherNodeMeanwhileIsOneCustomer();
    void deskOfKilledNodeGoesOnWithoutLosingCalls();
    void backupThroughOneNodeRestoresThroughAnother();

private:
    void stopCluster();
    QString node(int n) const { return m_nodes.value(n - 1); }
    // Settings whose ip= lists these nodes, in this order.
    Tdm::ConnectionSettings settings(const QList<int> &nodes, const QString &db = Db) const;
    QString writeIni(const QString &name, const QList<int> &nodes, const QString &db = Db) const;
    QSqlDatabase open(int n, const QString &db, const QString &name) const;
    QVariant scalar(QSqlDatabase db, const QString &sql) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cluster;
    QStringList m_nodes; // the nodes' client addresses, 127.0.0.1:port
    QString m_password;
    bool m_running = false;
    bool m_runDone = false;
};

void TestGalera::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/lib/galera/libgalera_smm.so")))
        QSKIP("galera-4 is not installed (/usr/lib/galera/libgalera_smm.so): the Galera cluster suite is skipped");
    for (const char *tool : { "mariadbd", "mariadb-install-db", "mariabackup", "socat" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()
            && QStandardPaths::findExecutable(QLatin1String(tool), { QStringLiteral("/usr/sbin") }).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed: the Galera cluster suite is skipped")
                                 .arg(QLatin1String(tool))));
    }
    QVERIFY2(QFile::exists(bin(QStringLiteral("tavlora-load"))), "tavlora-load is not built");
    QVERIFY2(QFile::exists(bin(QStringLiteral("tavlora-yedek"))), "tavlora-yedek is not built");

    // The nodes' sockets live in the folder: a short path keeps them under the socket name limit.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavlora-galera-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_cluster = m_dir->filePath(QStringLiteral("kume"));
    m_running = true; // from here on the nodes are stopped at the end, whatever happens
    const QString ip = run(galeraScript(), { QStringLiteral("start"), m_cluster }, 240000).trimmed();
    m_nodes = ip.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QCOMPARE(m_nodes.size(), 3);
    m_password = QUuid::createUuid().toString(QUuid::Id128);
    QVERIFY(!run(galeraScript(), { QStringLiteral("setup"), m_cluster, Db, User, m_password }).isNull());
}

void TestGalera::cleanupTestCase()
{
    stopCluster();
}

void TestGalera::stopCluster()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    if (!m_running)
        return;
    m_running = false;
    QProcess::execute(galeraScript(), { QStringLiteral("stop"), m_cluster });
}

Tdm::ConnectionSettings TestGalera::settings(const QList<int> &nodes, const QString &db) const
{
    Tdm::ConnectionSettings s;
    QStringList ip;
    for (int n : nodes)
        ip << node(n);
    s.host = ip.join(QLatin1Char(','));
    s.database = db;
    s.user = User;
    s.password = m_password;
    s.connectTimeout = 5;
    return s;
}

QString TestGalera::writeIni(const QString &name, const QList<int> &nodes, const QString &db) const
{
    const Tdm::ConnectionSettings s = settings(nodes, db);
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QStringLiteral("[Baglanti]\nip=%1\nveritabani=%2\nkullanici=%3\nsifre=%4\n")
                .arg(s.host, s.database, s.user, s.password)
                .toUtf8());
    return path;
}

QSqlDatabase TestGalera::open(int n, const QString &db, const QString &name) const
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    ServerLink::open(c, settings({ n }, db));
    // Reads see every write the cluster has committed, wherever it was made.
    QSqlQuery(c).exec(QStringLiteral("set session wsrep_sync_wait = 1"));
    return c;
}

QVariant TestGalera::scalar(QSqlDatabase db, const QString &sql) const
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning().noquote() << sql << q.lastError().text();
        return QVariant();
    }
    return q.value(0);
}

// A desk on node 1 with a new caller on it, the record typed in.
struct NewCallerDesk {
    explicit NewCallerDesk(const Tdm::ConnectionSettings &s)
    {
        dm.setConnectionSettings(s);
    }
    void ring(const QString &numara)
    {
        desk.telkaydet(numara, 1);
        QCOMPARE(desk.faz(), CallDesk::Faz::YeniMusteri);
        dm.musteriquery.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Ece Yılmaz ") + numara);
        dm.musteriquery.setValue(QStringLiteral("adres1"), QStringLiteral("Kadıköy"));
    }
    Tdm dm;
    CallDesk desk { dm };
};

void TestGalera::numberStoredOnAnotherNodeJustBeforeIsFound()
{
    // The same new caller rang on a desk on node 3 too, and that desk saved the record a moment
    // before this one (on node 1) does: this desk opens that customer and stores nothing.
    NewCallerDesk a(settings({ 1 }));
    QSqlDatabase other = open(3, Db, QStringLiteral("ucuncu"));
    for (int i = 0; i < 20; ++i) {
        const QString numara = QStringLiteral("0533000%1").arg(i, 4, 10, QLatin1Char('0'));
        a.ring(numara);
        QSqlQuery q(other);
        QVERIFY(q.prepare(QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Öteki Masa', ?)")));
        q.addBindValue(numara);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        const QVariant id = q.lastInsertId();
        QVERIFY2(!a.desk.musteriyiKaydet(), qPrintable(numara));
        QCOMPARE(a.dm.musteriquery.value(QStringLiteral("id")), id);
        a.desk.kayitIptal();
    }
    QCOMPARE(scalar(other, QStringLiteral("select count(*) - count(distinct telefon1) from musteriler")).toInt(), 0);
}

void TestGalera::numberStoredOnAnotherNodeMeanwhileIsOneCustomer()
{
    // Two desks on two nodes save the same new caller at the same moment; neither sees the
    // other's record before its own insert. Here this desk's insert (node 1) is held up by a
    // lock on the customers' counter, as a cluster's pause would hold it, while the other desk's
    // insert commits on node 3. One customer results, the other desk's, and it is on this desk.
    NewCallerDesk a(settings({ 1 }));
    const QString numara = QStringLiteral("05339990001");
    a.ring(numara);
    QSemaphore held;
    QVariant otherId;
    QString failure;
    std::thread other([&] {
        {
            QSqlDatabase lock = open(1, Db, QStringLiteral("kilit"));
            QSqlDatabase third = open(3, Db, QStringLiteral("ucuncu2"));
            QSqlQuery l(lock);
            if (!l.exec(QStringLiteral("begin"))
                || !l.exec(QStringLiteral("select deger from sayaclar where ad = 'musteriler' for update")))
                failure = l.lastError().text();
            held.release();
            QThread::msleep(500);
            QSqlQuery q(third);
            q.prepare(QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Öteki Masa', ?)"));
            q.addBindValue(numara);
            if (q.exec())
                otherId = q.lastInsertId();
            else
                failure = q.lastError().text();
            QThread::msleep(500);
            // Rolled back by the cluster already when node 3's insert reached node 1.
            l.exec(QStringLiteral("rollback"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kilit"));
        QSqlDatabase::removeDatabase(QStringLiteral("ucuncu2"));
    });
    held.acquire();
    bool yeni = true;
    QString hata;
    try {
        yeni = a.desk.musteriyiKaydet();
    } catch (const AppError &e) {
        hata = e.message();
    }
    other.join();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(hata.isEmpty(), qPrintable(hata));
    QSqlDatabase db = open(2, Db, QStringLiteral("ikinci"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from musteriler where telefon1 = ?"));
    q.addBindValue(numara);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!yeni);
    QCOMPARE(a.dm.musteriquery.value(QStringLiteral("id")), otherId);
    QCOMPARE(a.dm.musteriquery.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("Öteki Masa"));
    a.desk.kayitIptal();

    // The load run below counts its own rows.
    QSqlQuery(db).exec(QStringLiteral("delete from cagrilar"));
    QSqlQuery(db).exec(QStringLiteral("delete from musteriler"));
}

void TestGalera::deskOfKilledNodeGoesOnWithoutLosingCalls()
{
    // Desk k's list starts at node k % 3 + 1 (the harness turns the list for each desk), so two
    // of the five desks start on the node that dies ten seconds into thirty of ringing.
    const QString ini = writeIni(QStringLiteral("velorin.ini"), { 1, 2, 3 });
    QVERIFY(!ini.isEmpty());
    const QString kill = QStringLiteral("%1 kill %2 %3").arg(galeraScript(), m_cluster).arg(Killed);
    const QString out = run(bin(QStringLiteral("tavlora-load")),
        { QStringLiteral("run"), QStringLiteral("--ini"), ini, QStringLiteral("--desks"), QStringLiteral("5"),
            QStringLiteral("--rate"), QStringLiteral("5"), QStringLiteral("--seconds"), QStringLiteral("30"),
            QStringLiteral("--pause-ms"), QStringLiteral("300"), QStringLiteral("--repeat-share"),
            QStringLiteral("0.2"), QStringLiteral("--drain-seconds"), QStringLiteral("30"),
            QStringLiteral("--hook-at"), QStringLiteral("10"), QStringLiteral("--hook"), kill },
        150000);
    qInfo().noquote() << out;
    QVERIFY2(!out.isNull(), "the load run failed (a call lost or taken up twice, or the kill failed)");
    m_runDone = true;

    const QHash<QString, QString> r = resultLine(out);
    QCOMPARE(r.value(QStringLiteral("sent")), QStringLiteral("150"));
    QCOMPARE(r.value(QStringLiteral("stored")), QStringLiteral("150"));
    QCOMPARE(r.value(QStringLiteral("taken")), QStringLiteral("150"));
    for (const char *zero :
        { "lost", "stored_twice", "taken_twice", "wrong_claim", "order_twice", "waiting", "customer_twice" })
        QVERIFY2(r.value(QLatin1String(zero)) == QLatin1String("0"), zero);
    // Exactly the desks of the dead node moved.
    QCOMPARE(r.value(QStringLiteral("failed_over")), QStringLiteral("2"));
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("^hook ran 10\\.\\d s .*; exit 0$"),
        QRegularExpression::MultilineOption)));

    QSqlDatabase db = open(3, Db, QStringLiteral("check"));
    QVERIFY(db.isOpen());
    const QString hookAt
        = QRegularExpression(QStringLiteral("^hook ran .* at (\\d\\d:\\d\\d:\\d\\d);"), QRegularExpression::MultilineOption)
              .match(out)
              .captured(1);
    for (int k = 0; k < 5; ++k) {
        const DeskLine d = deskLine(out, k + 1);
        QVERIFY2(d.rings >= 0, qPrintable(QStringLiteral("no line for masa%1").arg(k + 1)));
        QVERIFY(!d.servers.isEmpty());
        QCOMPARE(d.servers.first(), node(k % 3 + 1));
        // Every ring after the kill reached the database, on every desk.
        QCOMPARE(d.stored, d.rings);
        if (k % 3 + 1 != Killed)
            continue;
        // The dead node's desks: on another node, storing and taking up calls after the kill,
        // as the database on a surviving node shows.
        QVERIFY2(d.servers.size() >= 2 && !d.servers.mid(1).contains(node(Killed)), qPrintable(d.servers.join(QLatin1Char(' '))));
        QVERIFY(d.rings > 0);
        QVERIFY(d.taken > 0);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from cagrilar where masa = ? and saat > ?"));
        q.addBindValue(d.mark);
        q.addBindValue(hookAt);
        QVERIFY(q.exec() && q.next());
        QVERIFY2(q.value(0).toInt() > 0, qPrintable(d.mark));
    }

    // The database on its own: one row a ring with its journal key, each answered with one order
    // or cancelled, and the counters the triggers keep still exact after the retried commits.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from cagrilar")).toInt(), 150);
    QCOMPARE(scalar(db, QStringLiteral("select count(distinct kimlik) from cagrilar")).toInt(), 150);
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from cagrilar where islemdurumu = 'CEVAPSIZ' or masa is null"))
                 .toInt(),
        0);
    const int orders = scalar(db, QStringLiteral("select count(*) from siparisler")).toInt();
    QCOMPARE(scalar(db, QStringLiteral("select count(distinct cagrino) from siparisler")).toInt(), orders);
    // Every order's call was answered, but for a save whose link died under it: the order may
    // have been stored before the node died while the desk heard of a failure and cancelled the
    // call. Such a save is a desk error in the report, so there are at most that many.
    const int unknown = scalar(db, QStringLiteral("select count(*) from siparisler s join cagrilar c on c.Id = s.cagrino"
                                                  " where c.islemdurumu <> 'CEVAPLANDI'"))
                            .toInt();
    QVERIFY2(unknown <= r.value(QStringLiteral("errors")).toInt(), qPrintable(QString::number(unknown)));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from cagrilar where islemdurumu = 'CEVAPLANDI'")).toInt(),
        orders - unknown);
    for (const char *t : { "cagrilar", "musteriler", "siparisler" })
        QCOMPARE(scalar(db, QStringLiteral("select deger from sayaclar where ad = '%1'").arg(QLatin1String(t))).toInt(),
            scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt());
}

void TestGalera::backupThroughOneNodeRestoresThroughAnother()
{
    if (!m_runDone)
        QSKIP("needs the calls of the load run");
    // The backup's list starts at the dead node: tavlora-yedek moves on to the next.
    const QString yedek = bin(QStringLiteral("tavlora-yedek"));
    const QString file = m_dir->filePath(QStringLiteral("yedek.sql.gz"));
    QVERIFY(!run(yedek,
        { QStringLiteral("backup"), file, QStringLiteral("--gzip"), QStringLiteral("--ini"),
            writeIni(QStringLiteral("yedek.ini"), { Killed, 3 }) })
                 .isNull());

    // A fresh database, restored through node 2 as the application user.
    QVERIFY(!run(galeraScript(),
        { QStringLiteral("sql"), m_cluster, QStringLiteral("2"), QStringLiteral("-e"),
            QStringLiteral("create database %1 character set utf8mb4 collate utf8mb4_turkish_ci;"
                           " grant all privileges on %1.* to '%2'@'127.0.0.1';"
                           " grant all privileges on %1.* to '%2'@'localhost';")
                .arg(GeriDb, User) })
                 .isNull());
    QVERIFY(!run(yedek,
        { QStringLiteral("restore"), file, QStringLiteral("--ini"),
            writeIni(QStringLiteral("geri.ini"), { Killed, 2 }, GeriDb) })
                 .isNull());

    // Read on node 3: what the backup held, replicated from the node that restored it.
    QSqlDatabase src = open(3, Db, QStringLiteral("src"));
    QSqlDatabase dst = open(3, GeriDb, QStringLiteral("dst"));
    const QStringList checks {
        QStringLiteral("select count(*), sum(crc32(concat_ws('|', Id, telefon, tarih, saat, islemdurumu, masa, kimlik, musterino)))"
                       " from cagrilar"),
        QStringLiteral("select count(*), sum(crc32(concat_ws('|', id, cagrino, musterino, tutar, aciklama))) from siparisler"),
        QStringLiteral("select count(*), sum(crc32(concat_ws('|', id, telefon1, adisoyadi, adres1))) from musteriler"),
        QStringLiteral("select group_concat(ad, '=', deger order by ad) from sayaclar"),
        QStringLiteral("select count(*) from information_schema.triggers where trigger_schema = database()"),
    };
    for (const QString &sql : checks) {
        QSqlQuery a(src), b(dst);
        QVERIFY2(a.exec(sql) && a.next(), qPrintable(a.lastError().text()));
        QVERIFY2(b.exec(sql) && b.next(), qPrintable(b.lastError().text()));
        QCOMPARE(b.value(0).toString(), a.value(0).toString());
        QCOMPARE(b.value(1).toString(), a.value(1).toString());
    }
    QCOMPARE(scalar(dst, QStringLiteral("select count(*) from cagrilar")).toInt(), 150);

    // The restored database is the program's: a ring's insert keeps its counter there too.
    QSqlQuery q(dst);
    QVERIFY2(q.exec(QStringLiteral("insert into cagrilar (telefon, tarih, saat, islemdurumu) values"
                                   " ('05550000000', curdate(), '12:00:00', 'CEVAPSIZ')")),
        qPrintable(q.lastError().text()));
    QCOMPARE(scalar(dst, QStringLiteral("select deger from sayaclar where ad = 'cagrilar'")).toInt(), 151);
}

QTEST_GUILESS_MAIN(TestGalera)
#include "tst_galera.moc"
