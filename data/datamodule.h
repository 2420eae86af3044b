#pragma once

#include "dataset.h"
#include "errors.h"
#include "inifile.h"

#include <QObject>
#include <QSqlDatabase>

#include <memory>

// The data module: the one connection `velorinconnect` and the twelve named datasets through
// which every screen reads and writes the database. Created before any window, lives for the run.
class Tdm : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *ConnectionName = "velorinconnect";

    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    // Creation handler: opens the settings, reads the server and connects. Each failure shows
    // its message box ("Sistem ayarlarına erişilemedi", "Veritabanı hatası Hatalı") and start-up goes on.
    void DataModuleCreate();

    // The connection, (re)opened on demand with the settings; throws DbError when it cannot be.
    QSqlDatabase connection();
    bool isConnected() const;
    // Closes the link so that the next operation connects again (after a lost link), and says
    // so (baglantiKoptu).
    void dropConnection();
    // One quick try to reach the server when the link is down: a connection attempt gives up
    // after `saniye` seconds, so a desk retrying in the background never freezes its window for
    // longer. True when the link is (now) open.
    bool baglantiDene(int saniye);
    // Why the last baglantiDene failed (the server's text and number).
    const DbError &sonBaglantiHatasi() const { return m_sonBaglantiHatasi; }

    // Connection settings from velorin.ini ("Baglanti": ip, port, veritabani, kullanici, sifre,
    // ssl, sslca). "ip" may list several servers: the first that answers is used.
    struct ConnectionSettings {
        QString host;
        int port = 3306;
        QString database;
        QString user;
        QString password;
        bool ssl = false;    // "ssl=1": TLS, with the server's certificate verified
        QString sslCa;       // "sslca": the certificate authority's file (default: the system's)
        int connectTimeout = 15; // seconds a connection attempt may take
    };
    ConnectionSettings connectionSettings() const { return m_conn; }
    void setConnectionSettings(const ConnectionSettings &s) { m_conn = s; }
    static ConnectionSettings readConnectionSettings(const IniFile &ini);
    // Puts the settings on a connection: an empty server name means this machine over TCP, and
    // a connection attempt gives up after the settings' timeout. Opening goes through
    // ServerLink::open, which picks the server of a list and sets up TLS.
    static void applySettings(QSqlDatabase &db, const ConnectionSettings &s);
    IniFile *settings() const { return m_ini.get(); }

    // Explicit transactions on the connection. Inside one, a statement that loses a deadlock or a
    // lock wait is never sent again by itself (the server rolled back more than that statement).
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transaction; }

    Dataset gelencagriquery;
    Dataset musteriquery;
    Dataset istatistikquery;
    Dataset islemquery;
    Dataset siparislerquery;
    Dataset subelerquery;
    Dataset kullanicitable;
    Dataset kullaniciyetki;
    Dataset usertable;
    Dataset siparisdetayquery;
    Dataset gelencagridetayquery;

    // The one data module of the program.
    static Tdm *instance();

    // A restore has run (whole or in part): the database under every open list has changed.
    // Announces it (the screens end their work and reload), then reads every dataset that is
    // open for browsing again.
    void yedekYuklendi();

Q_SIGNALS:
    // Every open list and the counters reload; a call being handled is ended.
    void veritabaniYuklendi();
    // An order was saved (kaydedildi) or cancelled on siparislerquery: the desk finishes its
    // order (the receipt of a saved one, back to idle).
    void siparisBitti(bool kaydedildi);
    // The link to the server was lost (or could not be opened) during an operation.
    void baglantiKoptu();

private:
    void siparislerqueryAfterPost(Dataset &);
    void siparislerqueryAfterCancel(Dataset &);
    void openConnection();

    std::unique_ptr<IniFile> m_ini;
    bool m_transaction = false;
    DbError m_sonBaglantiHatasi{QString()};
    ConnectionSettings m_conn;
};

// `dm` as the screens write it.
inline Tdm &dm()
{
    return *Tdm::instance();
}
