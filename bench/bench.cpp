/*
 * Runs the benchmark's private database server and times code against it. The constructor starts
 * the server with the helper script and takes its port from the script's output. It then sets up
 * the database and account, connects a data module, upgrades the schema and seeds the tables
 * unless their totals already match the scale. measure times a callable repeatedly and passes
 * median and p99 text to report, which reads the numbers back out into a Figure and prints the
 * line with the command that reproduces it. The destructor drops the data module and the `bench`
 * connection before it stops the server, unless asked to keep it.
 */
#include "bench.h"

#include "errors.h"
#include "migrations.h"
#include "sayaclar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QString dbScript()
{
    // The path is fixed at build time from the source folder, so the benchmark needs that tree on
    // disk.
    return QStringLiteral(TAVLORA_SOURCE_DIR "/tools/db/tavlora-db.sh");
}

// Waits up to ten minutes (600000 ms). A crash or any nonzero exit code throws DbError carrying
// the arguments and the script's stderr. On success it returns the trimmed stdout, such as the
// port printed by `start`.
QString runScript(const QStringList &args)
{
    QProcess p;
    p.start(dbScript(), args);
    p.waitForFinished(600000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(QStringLiteral("tavlora-db.sh %1: %2").arg(args.join(QLatin1Char(' ')),
                                                                 QString::fromLocal8Bit(p.readAllStandardError())));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// On failure the error carries only the first 200 characters of the SQL plus the driver's text, so
// the long seeding statements stay readable.
void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sql.left(200) + QLatin1Char('\n') + q.lastError().text());
}

} // namespace

BenchContext::BenchContext(const QString &serverDir, const Scale &scale, bool keep)
    : m_serverDir(serverDir), m_scale(scale), m_keep(keep)
{
    // The script's output is the port that the connection settings below are built on.
    const QString port = runScript({QStringLiteral("start"), serverDir});
    // Database, user and password all share one name, and the same values go into m_settings
    // below.
    runScript({QStringLiteral("setup"), serverDir, QStringLiteral("tavlora_bench"), QStringLiteral("tavlora_bench"),
               QStringLiteral("tavlora_bench")});
    m_settings.host = QStringLiteral("127.0.0.1");
    m_settings.port = port.toInt();
    m_settings.database = QStringLiteral("tavlora_bench");
    m_settings.user = QStringLiteral("tavlora_bench");
    m_settings.password = QStringLiteral("tavlora_bench");
    // Connection settings are given before anything touches the data module. Migrations and
    // seeding go through the separate `bench` connection from db().
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(m_settings);
    // A database seeded by an older build: brought up to date as the program does at start.
    Migrations::upgrade(db());
    // A kept server reused at the same scale skips the truncate-and-insert.
    if (!seededAtScale())
        seed();
}

BenchContext::~BenchContext()
{
    // The data module goes first, then the named connection is closed and unregistered, all before
    // the server is stopped.
    m_dm.reset();
    if (QSqlDatabase::contains(QStringLiteral("bench")))
        QSqlDatabase::database(QStringLiteral("bench"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    // With keep the server stays up for the next run, which seededAtScale lets skip seeding.
    if (m_keep)
        return;
    // A failed stop is only printed, so the destructor does not throw.
    try {
        runScript({ QStringLiteral("stop"), m_serverDir });
    } catch (const AppError &e) {
        std::fprintf(stderr, "tavlora-bench: %s\n", e.message().toUtf8().constData());
    }
}

QSqlDatabase BenchContext::db()
{
    const QString name = QStringLiteral("bench");
    // The connection is registered once and reused. Settings are applied and the connection opened
    // only while it is closed, so repeated calls share one open connection.
    QSqlDatabase c = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!c.isOpen()) {
        c.setHostName(m_settings.host);
        c.setPort(m_settings.port);
        c.setDatabaseName(m_settings.database);
        c.setUserName(m_settings.user);
        c.setPassword(m_settings.password);
        if (!c.open())
            throw DbError(c.lastError().text());
    }
    return c;
}

// Five branches is the count seed() inserts, so any other count means the data is not ours.
bool BenchContext::seededAtScale()
{
    // The server-kept totals: exact, and free at ten million calls.
    QSqlQuery q(db());
    q.exec(QStringLiteral("select (select deger from sayaclar where ad = 'musteriler'), "
                          "(select deger from sayaclar where ad = 'cagrilar'), "
                          "(select count(*) from siparisler), (select count(*) from subeler)"));
    // A failed query gives no row, and so false, which leads to a reseed.
    return q.next() && q.value(0).toInt() == m_scale.customers && q.value(1).toInt() == m_scale.calls
        && q.value(2).toInt() == m_scale.orders && q.value(3).toInt() == 5;
}

void BenchContext::seed()
{
    QElapsedTimer t;
    t.start();
    QSqlDatabase c = db();
    // Users and permissions are emptied too, so benchmarks that add users start from nothing.
    for (const char *table : {"cagrilar", "musteriler", "siparisler", "subeler", "kullanicilar", "kullaniciyetkiler"})
        exec(c, QStringLiteral("truncate table ") + QLatin1String(table));
    exec(c, QStringLiteral("insert into subeler (subeadi) values ('Merkez'),('Kadıköy'),('Beşiktaş'),('Üsküdar'),('Çankaya')"));
    // Customers registered over the last ~5 years; one in twenty today.
    exec(c, QStringLiteral(
                "insert into musteriler (adisoyadi,telefon1,telefon2,adres1,adres2,ilce,il,cinsiyet,kayittarih,"
                "veresiyelimiti,indirim) select concat(elt(1+seq%8,'Ahmet','Ayşe','Mehmet','Fatma','Ali','Zeynep',"
                "'Mustafa','Emine'),' ',elt(1+(seq div 8)%8,'Yılmaz','Kaya','Demir','Şahin','Çelik','Yıldız','Öztürk',"
                "'Aydın')),concat('0532',lpad(seq,7,'0')),if(seq%3=0,concat('0216',lpad(seq,7,'0')),null),"
                "concat('Bağdat Cad. No ',seq%300),concat('Daire ',seq%40),'Kadıköy','İstanbul',if(seq%2,'ERKEK','KADIN'),"
                "curdate() - interval (seq%1800) day,1000.00,(seq%20)*0.5 from seq_1_to_{CUST}")
                .replace(QStringLiteral("{CUST}"), QString::number(m_scale.customers)));
    // Calls: a thousand a day going back; every fifth from an unknown number.
    exec(c, QStringLiteral(
                "insert into cagrilar (musterino,telefon,tarih,saat,islemdurumu,hat,sube) select "
                "if(seq%5=0,0,1+seq%{CUST}),if(seq%5=0,concat('0555',lpad(seq,7,'0')),concat('0532',lpad(1+seq%{CUST},7,'0'))),"
                "curdate() - interval (({N}-seq) div 1000) day,time_format(sec_to_time(seq%86400),'%H:%i:%s'),"
                "elt(1+seq%3,'CEVAPLANDI','CEVAPSIZ','İPTAL'),concat('L',1+seq%4),null from seq_1_to_{N}")
                .replace(QStringLiteral("{CUST}"), QString::number(m_scale.customers))
                .replace(QStringLiteral("{N}"), QString::number(m_scale.calls)));
    // Dates run 300 orders a day back. With 300000 orders, seq 300000 falls on today and seq 1
    // falls 999 days back. The last 200 orders cycle through four states; earlier ones are
    // delivered nine times in ten and cancelled otherwise.
    exec(c, QStringLiteral(
                "insert into siparisler (musterino,cagrino,tarih,saat,odemeturu,sube,tutar,durum,teslimtarihi,"
                "teslimsaati,aciklama) select 1+seq%{CUST},seq*3,curdate() - interval (({N}-seq) div 300) day,"
                "time_format(sec_to_time(seq%86400),'%H:%i:%s'),elt(1+seq%5,'PEŞİN','NAKİT','KREDİ KARTI',"
                "'BANKA HAVALESİ','YEMEK FİŞİ'),1+seq%5,10+(seq%400)+0.25,if(seq>{N}-200,elt(1+seq%4,'HAZIRLANIYOR',"
                "'GÖNDERİLDİ','TESLİM EDİLDİ','İPTAL EDİLDİ'),elt(1+seq%10,'TESLİM EDİLDİ','TESLİM EDİLDİ',"
                "'TESLİM EDİLDİ','TESLİM EDİLDİ','TESLİM EDİLDİ','TESLİM EDİLDİ','TESLİM EDİLDİ','TESLİM EDİLDİ',"
                "'TESLİM EDİLDİ','İPTAL EDİLDİ')),curdate() - interval (({N}-seq) div 300) day,'19:30',"
                "concat('1 lahmacun\\n',seq%3,' ayran') from seq_1_to_{N}")
                .replace(QStringLiteral("{CUST}"), QString::number(m_scale.customers))
                .replace(QStringLiteral("{N}"), QString::number(m_scale.orders)));
    // Refreshes the optimizer's statistics after the bulk inserts so that timed queries plan
    // against the new row counts.
    exec(c, QStringLiteral("analyze table cagrilar, musteriler, siparisler, subeler"));
    // TRUNCATE runs no triggers: the server-kept totals are counted afresh.
    Sayaclar::yenidenSay(c);
    std::printf("seeded %d customers, %d calls, %d orders in %.1f s\n", m_scale.customers, m_scale.calls,
                m_scale.orders, double(t.elapsed()) / 1000.0);
    std::fflush(stdout);
}

// Adds --scale only when the scale differs from the default. For example, 10000,100000,30000 with
// only "data" gives "<path> --scale 10000,100000,30000 --only data".
QString BenchContext::command(const QString &only) const
{
    QString cmd = QCoreApplication::applicationFilePath();
    if (m_scale.customers != 100000 || m_scale.calls != 1000000 || m_scale.orders != 300000)
        cmd += QStringLiteral(" --scale %1,%2,%3").arg(m_scale.customers).arg(m_scale.calls).arg(m_scale.orders);
    if (!only.isEmpty())
        cmd += QStringLiteral(" --only ") + only;
    return cmd;
}

double BenchContext::measure(const QString &name, int repetitions, const std::function<void()> &fn, bool warmUp)
{
    // The warm-up happens here, and the empty setup passed on stops the other overload from
    // warming up a second time.
    if (warmUp)
        fn();
    return measure(name, repetitions, std::function<void()>(), fn);
}

double BenchContext::measure(const QString &name, int repetitions, const std::function<void()> &setup,
    const std::function<void()> &fn)
{
    // With a setup, one untimed setup and run pair serves as the warm-up.
    if (setup) {
        setup();
        fn();
    }
    std::vector<double> ms;
    ms.reserve(size_t(repetitions));
    QElapsedTimer t;
    for (int i = 0; i < repetitions; ++i) {
        // Setup runs before the timer starts, so it is never counted.
        if (setup)
            setup();
        t.start();
        fn();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // For an even count this takes the upper middle: with n=50 it is index 25 of 0..49.
    const double median = ms[ms.size() / 2];
    // The index is floor(n·0.99), capped at the last entry. With n=50 that is 49, the slowest run;
    // with n=200 it is 198.
    const size_t p99i = std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99));
    report(name, QStringLiteral("median %1 ms, p99 %2 ms (n=%3)")
                     .arg(median, 0, 'f', 2)
                     .arg(ms[p99i], 0, 'f', 2)
                     .arg(repetitions));
    return median;
}

void BenchContext::report(const QString &name, const QString &value)
{
    // Parses measure's own wording, so only timings get median and p99; other figures keep -1.
    static const QRegularExpression times(QStringLiteral("median ([0-9.]+) ms, p99 ([0-9.]+) ms"));
    Figure f{ name, value };
    const auto m = times.match(value);
    if (m.hasMatch()) {
        f.median = m.captured(1).toDouble();
        f.p99 = m.captured(2).toDouble();
    }
    m_figures.push_back(f);
    std::printf("%-48s %s   [%s]\n", name.toUtf8().constData(), value.toUtf8().constData(),
                command(currentBench).toUtf8().constData());
    std::fflush(stdout);
}

double BenchContext::rssMb()
{
    // The second field of statm is resident pages. It is multiplied by the page size and divided
    // by 1024², and an unreadable file gives 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
