/*
 * Sets up the program's single data module: the datasets with their SQL, declared user fields and
 * order hooks, and the named MySQL connection opened from the settings file and upgraded by
 * Migrations. The constructor registers instance() and fills in default settings; DataModuleCreate
 * then reads the file and connects. Every dataset reaches the server through connection(), which
 * reopens a closed link. The transaction flag read by Dataset::sendWithRetry through
 * inTransaction() is kept here.
 */
#include "datamodule.h"

#include "errors.h"
#include "hatakaydi.h"
#include "migrations.h"
#include "serverlink.h"
#include "sqlerror.h"
#include "textutil.h"
#include "uiservices.h"
#include "vthata.h"

#include <QFile>
#include <QSqlError>

namespace
{
Tdm *g_instance = nullptr;

// Both user datasets read kullanicilar with the same fields; only kullanicitable keeps display
// widths, and usertable's are zeroed by withWidths false.
QVector<Dataset::Field> userFields(bool withWidths)
{
    // sifre holds a password hash, so its field is as wide as the column; the 12-character limit
    // of a typed password belongs to the edit field.
    QVector<Dataset::Field> f {
        { QStringLiteral("id"), QMetaType::Int, 0, 7 },
        { QStringLiteral("adsoyad"), QMetaType::QString, 80, 17 },
        { QStringLiteral("kulad"), QMetaType::QString, 20, 24 },
        { QStringLiteral("sifre"), QMetaType::QString, 255, 15 },
        { QStringLiteral("aktif"), QMetaType::Short, 0, 12 },
        { QStringLiteral("songiris"), QMetaType::QString, 20, 24 },
        { QStringLiteral("online"), QMetaType::Short, 0, 12 },
        { QStringLiteral("yetki"), QMetaType::QString, 1, 5 },
    };
    if (!withWidths) {
        for (auto &x : f)
            x.displayWidth = 0;
    }
    return f;
}
} // namespace

Tdm::Tdm(QObject *parent)
    : QObject(parent)
    , gelencagriquery(this, QStringLiteral("gelencagriquery"))
    , musteriquery(this, QStringLiteral("musteriquery"))
    , istatistikquery(this, QStringLiteral("istatistikquery"))
    , islemquery(this, QStringLiteral("islemquery"))
    , siparislerquery(this, QStringLiteral("siparislerquery"))
    , subelerquery(this, QStringLiteral("subelerquery"))
    , kullanicitable(this, QStringLiteral("kullanicitable"), Dataset::Kind::Table)
    , kullaniciyetki(this, QStringLiteral("kullaniciyetki"), Dataset::Kind::Table)
    , usertable(this, QStringLiteral("usertable"), Dataset::Kind::Table)
    , siparisdetayquery(this, QStringLiteral("siparisdetayquery"))
    , gelencagridetayquery(this, QStringLiteral("gelencagridetayquery"))
{
    // Set before any dataset runs, so dm() works from the first screen. The destructor clears it
    // only when no later module has replaced it.
    g_instance = this;
    m_conn = readConnectionSettings(IniFile(QString())); // the defaults

    // setSql also clears the idempotent flag, so execute() on these does not resend a statement
    // whose link dropped while it ran.
    gelencagriquery.setSql({ QStringLiteral("select * from cagrilar order by id desc") });
    musteriquery.setSql({ QStringLiteral("select * from musteriler") });
    istatistikquery.setSql({ QStringLiteral("select * from musteriler") });
    islemquery.setSql({ QStringLiteral("select * from musteriler") });
    siparislerquery.setSql({ QStringLiteral("select * from siparisler") });
    subelerquery.setSql({ QStringLiteral("select * from subeler") });
    siparisdetayquery.setSql({ QStringLiteral("select * from siparisdetay") });
    gelencagridetayquery.setSql({ QStringLiteral("select * from mustericagrilari order by id desc") });

    kullanicitable.setTableName(QStringLiteral("kullanicilar"));
    kullanicitable.setDeclaredFields(userFields(true));
    usertable.setTableName(QStringLiteral("kullanicilar"));
    usertable.setDeclaredFields(userFields(false));
    kullaniciyetki.setTableName(QStringLiteral("kullaniciyetkiler"));
    kullaniciyetki.setDeclaredFields({
        { QStringLiteral("Id"), QMetaType::Int, 0, 0 },
        { QStringLiteral("kulid"), QMetaType::Short, 0, 0 },
        { QStringLiteral("yetkiadi"), QMetaType::QString, 255, 0 },
        { QStringLiteral("okuma"), QMetaType::Short, 0, 0 },
        { QStringLiteral("yazma"), QMetaType::Short, 0, 0 },
    });

    siparislerquery.setAfterPost([this](Dataset &d) { siparislerqueryAfterPost(d); });
    siparislerquery.setAfterCancel([this](Dataset &d) { siparislerqueryAfterCancel(d); });
    // siparisdetayquery shares only the cancel hook: cancelling a detail line ends the order as
    // unsaved, while posting one does not end it.
    siparisdetayquery.setAfterCancel([this](Dataset &d) { siparislerqueryAfterCancel(d); });
}

Tdm::~Tdm()
{
    // Datasets release their results before the connection goes.
    for (Dataset *d :
        { &gelencagriquery, &musteriquery, &istatistikquery, &islemquery, &siparislerquery, &subelerquery,
            &kullanicitable, &kullaniciyetki, &usertable, &siparisdetayquery, &gelencagridetayquery })
        d->close();
    if (QSqlDatabase::contains(QLatin1String(ConnectionName))) {
        // The handle is a temporary that is gone by the next statement, so removeDatabase finds no
        // copy still in use.
        QSqlDatabase::database(QLatin1String(ConnectionName), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
    }
    if (g_instance == this)
        g_instance = nullptr;
}

Tdm *Tdm::instance()
{
    return g_instance;
}

Tdm::ConnectionSettings Tdm::readConnectionSettings(const IniFile &ini)
{
    const QString section = QStringLiteral("Baglanti");
    ConnectionSettings s;
    s.host = ini.readString(section, QStringLiteral("ip"));
    // Absent keys give the defaults, such as port 3306. ssl is on only for the exact value 1;
    // connectTimeout is not read and stays 15.
    s.port = ini.readInteger(section, QStringLiteral("port"), 3306);
    s.database = ini.readString(section, QStringLiteral("veritabani"), QStringLiteral("tavlora"));
    s.user = ini.readString(section, QStringLiteral("kullanici"), QStringLiteral("tavlora"));
    s.password = ini.readString(section, QStringLiteral("sifre"), QStringLiteral("tavlora"));
    s.ssl = ini.readInteger(section, QStringLiteral("ssl"), 0) == 1;
    s.sslCa = ini.readString(section, QStringLiteral("sslca"));
    return s;
}

void Tdm::applySettings(QSqlDatabase &db, const ConnectionSettings &s)
{
    // An empty server name means this machine, over TCP as the settings' port says.
    const QString host = s.host.trimmed();
    db.setHostName(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("127.0.0.1")
            : host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    // The timeout is at least one second: a setting of 0 or -5 gives MYSQL_OPT_CONNECT_TIMEOUT=1.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(qMax(1, s.connectTimeout)));
}

void Tdm::DataModuleCreate()
{
    const QString path = programklasoru() + QStringLiteral("velorin.ini");
    bool settingsOk = true;
    {
        // A missing file is no error (defaults apply); an unreadable one is.
        QFile f(path);
        // Opening a missing file would fail too, so existence is checked first.
        if (f.exists() && !f.open(QIODevice::ReadOnly))
            settingsOk = false;
    }
    // Returns with m_ini null and the constructor's default settings, so settings() gives nullptr
    // for the rest of the run.
    if (!settingsOk) {
        ui().message(QStringLiteral("Sistem ayarlarına erişilemedi"), QStringLiteral("Hata !"));
        ui().message(QStringLiteral("Veritabanı hatası Hatalı"), QStringLiteral("Hata !"));
        return;
    }
    m_ini = std::make_unique<IniFile>(path);
    m_conn = readConnectionSettings(*m_ini);
    const QString baglantiHatali = QStringLiteral("Veritabanı hatası Hatalı");
    // DbError is handled first, so vtHataMetni can split its server text and number; any other
    // AppError shows its own message.
    try {
        openConnection();
    } catch (const DbError &e) {
        // The box keeps its known words; what failed, in Turkish, and the server's text are
        // behind its details button.
        const VtHataMetni m = vtHataMetni(e);
        hataKaydet(baglantiHatali + QLatin1Char('\n') + m.baslik, m.ayrinti);
        ui().message(baglantiHatali, QStringLiteral("Hata !"), m.baslik + QStringLiteral("\n\n") + m.ayrinti);
        return;
    } catch (const AppError &e) {
        hataKaydet(baglantiHatali, e.message());
        ui().message(baglantiHatali, QStringLiteral("Hata !"), e.message());
        return;
    }
    // A database made by an older release is brought up to date before any screen reads it.
    const QString guncellenemedi = QStringLiteral("Veritabanı yapısı güncellenemedi.");
    // Runs only after a successful open. A failed upgrade is reported, but the connection stays
    // open and start-up continues.
    try {
        Migrations::upgrade(connection());
    } catch (const DbError &e) {
        const VtHataMetni m = vtHataKaydet(e, guncellenemedi);
        ui().message(m.baslik, QStringLiteral("Hata !"), m.ayrinti);
    } catch (const AppError &e) {
        hataKaydet(guncellenemedi, e.message());
        ui().message(guncellenemedi + QLatin1Char('\n') + e.message(), QStringLiteral("Hata !"));
    }
}

void Tdm::openConnection()
{
    const QString name = QLatin1String(ConnectionName);
    // An existing registration is reused without opening it (open=false); ServerLink::open does
    // the opening.
    QSqlDatabase db = QSqlDatabase::contains(name)
        ? QSqlDatabase::database(name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!db.isValid())
        throw DbError(QStringLiteral("The QMYSQL database driver is not available"));
    // A freshly opened link has no transaction, so the flag is cleared before the attempt and
    // stays cleared if the attempt throws.
    m_transaction = false;
    ServerLink::open(db, m_conn);
}

QSqlDatabase Tdm::connection()
{
    const QString name = QLatin1String(ConnectionName);
    // A registered but closed connection (after dropConnection or a lost link) falls through to a
    // reopen, and openConnection's exception reaches the caller.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    openConnection();
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

bool Tdm::isConnected() const
{
    const QString name = QLatin1String(ConnectionName);
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

void Tdm::dropConnection()
{
    // The registration stays, so connection() reopens under the same name. The signal goes out
    // even when no connection was registered.
    const QString name = QLatin1String(ConnectionName);
    m_transaction = false;
    if (QSqlDatabase::contains(name))
        QSqlDatabase::database(name, false).close();
    Q_EMIT baglantiKoptu();
}

bool Tdm::baglantiDene(int saniye)
{
    if (isConnected())
        return true;
    // A copy of the settings, so the shortened timeout lasts for this one attempt only.
    const ConnectionSettings ayar = m_conn;
    // With a 15-second setting, saniye 3 tries for 3 seconds, saniye 0 tries for 1, and saniye 30
    // is capped at 15.
    m_conn.connectTimeout = qMax(1, qMin(saniye, ayar.connectTimeout));
    try {
        openConnection();
    } catch (const DbError &e) {
        m_sonBaglantiHatasi = e;
    } catch (const AppError &e) {
        // An error that is not a DbError is kept as a connect failure with code 0, so
        // sonBaglantiHatasi holds this attempt's failure either way.
        m_sonBaglantiHatasi = DbError::connectFailure(e.message(), 0);
    }
    // The next ordinary open uses the settings' own timeout again (every open puts the settings
    // on the connection). The open connection keeps the server it is on: the settings' list of
    // servers is no server name.
    m_conn = ayar;
    // Both catches fall through to here; the result is read from the connection itself, not from
    // whether anything was thrown.
    return isConnected();
}

void Tdm::beginTransaction()
{
    QSqlDatabase db = connection();
    if (!db.transaction()) {
        const QSqlError err = db.lastError();
        sorguHatasi(err);
    }
    // inTransaction() now stops Dataset::sendWithRetry from resending deadlocked statements or
    // reconnecting after a lost link.
    m_transaction = true;
}

void Tdm::commit()
{
    QSqlDatabase db = connection();
    // Cleared before the commit is attempted, so the flag is down even when the commit fails.
    m_transaction = false;
    if (!db.commit()) {
        const QSqlError err = db.lastError();
        sorguHatasi(err);
    }
}

void Tdm::rollback()
{
    m_transaction = false;
    // No reconnect just to roll back: a transaction does not outlive its link, so with no link
    // there is nothing to undo.
    if (isConnected())
        connection().rollback();
}

void Tdm::siparislerqueryAfterPost(Dataset &)
{
    Q_EMIT siparisBitti(true);
}

void Tdm::siparislerqueryAfterCancel(Dataset &)
{
    Q_EMIT siparisBitti(false);
}

void Tdm::yedekYuklendi()
{
    // Announced before the reload, so screens end their edits and calls first; datasets still
    // editing afterwards are skipped below.
    Q_EMIT veritabaniYuklendi();
    for (Dataset *d : { &gelencagriquery, &musteriquery, &istatistikquery, &islemquery, &siparislerquery,
             &subelerquery, &kullanicitable, &kullaniciyetki, &usertable, &siparisdetayquery,
             &gelencagridetayquery }) {
        // This skips closed datasets as well, on which refresh() would throw.
        if (d->state() != Dataset::State::Browse)
            continue; // a record being typed is its screen's to end
        try {
            // refresh() reopens with the same SQL and goes back to the same row number when it is
            // still in range.
            d->refresh();
        } catch (const AppError &) {
            // The restored database may lack what the list read (an older file): the list is
            // closed rather than left showing rows that are gone; its screen reopens it.
            d->close();
        }
    }
}
