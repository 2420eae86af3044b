#include "serverlink.h"

#include "errors.h"
#include "sqlerror.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <mysql.h>

namespace ServerLink {

namespace
{
// The system's bundle of authorities, for a server with a publicly signed certificate.
const char *SystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

QString authorityFile(const Tdm::ConnectionSettings &s)
{
    return s.sslCa.trimmed().isEmpty() ? QString::fromLatin1(SystemAuthorities) : s.sslCa.trimmed();
}

QString hostOf(const QString &host)
{
    // "localhost" would make the client library use the system's socket instead of TCP.
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("127.0.0.1")
        : host;
}

void openOne(QSqlDatabase &db, const Address &a, const Tdm::ConnectionSettings &s)
{
    db.close();
    Tdm::applySettings(db, s);
    db.setHostName(hostOf(a.host));
    db.setPort(a.port);
    if (s.ssl) {
        const QString ca = authorityFile(s);
        // The driver's option text is split at ';' and '=': such a file name cannot be passed.
        if (ca.contains(QLatin1Char(';')) || ca.contains(QLatin1Char('=')))
            throw DbError(QStringLiteral("TLS: sertifika yetkilisinin dosya adı ';' ya da '=' içeremez: ") + ca);
        if (!QFileInfo(ca).isReadable())
            throw DbError(QStringLiteral("TLS: sertifika yetkilisinin dosyası okunamıyor: ") + ca);
        verifyServer(a, s);
        db.setConnectOptions(db.connectOptions() + QStringLiteral(";SSL_CA=") + ca);
    }
    if (!db.open()) {
        const QSqlError err = db.lastError();
        throw DbError::connectFailure(serverText(err), err.nativeErrorCode().toInt());
    }
    if (s.ssl) {
        // The certificate was checked on a link of the client library's own; this one must be
        // encrypted as well, or the check would prove nothing about it.
        const QVariant h = db.driver()->handle();
        MYSQL *m = h.isValid() ? *static_cast<MYSQL *const *>(h.constData()) : nullptr;
        if (!m || !mysql_get_ssl_cipher(m)) {
            db.close();
            throw DbError(QStringLiteral("TLS: sunucuyla şifreli bağlantı kurulamadı (%1:%2)").arg(a.host).arg(a.port));
        }
    }
}
} // namespace

QList<Address> addresses(const Tdm::ConnectionSettings &settings)
{
    QList<Address> out;
    for (const QString &part : settings.host.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        Address a;
        a.port = settings.port;
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int port = colon > 0 ? item.mid(colon + 1).toInt(&ok) : 0;
        if (ok && port > 0 && port < 65536) {
            a.host = item.left(colon);
            a.port = port;
        } else {
            a.host = item;
        }
        out << a;
    }
    if (out.isEmpty())
        out << Address { QString(), settings.port };
    return out;
}

void verifyServer(const Address &address, const Tdm::ConnectionSettings &s)
{
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        throw DbError(QStringLiteral("TLS: istemci kitaplığı başlatılamadı"));
    my_bool verify = 1;
    mysql_options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
    const QByteArray ca = QFile::encodeName(authorityFile(s));
    mysql_options(m, MYSQL_OPT_SSL_CA, ca.constData());
    const unsigned int timeout = static_cast<unsigned int>(qMax(1, s.connectTimeout));
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const QByteArray host = hostOf(address.host).toUtf8();
    const QByteArray user = s.user.toUtf8();
    const QByteArray pass = s.password.toUtf8();
    const QByteArray dbname = s.database.toUtf8();
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), dbname.constData(),
            static_cast<unsigned int>(address.port), nullptr, 0)) {
        const int code = static_cast<int>(mysql_errno(m));
        const QString text = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        throw DbError::connectFailure(QStringLiteral("TLS: %1").arg(text), code);
    }
    mysql_close(m);
}

void open(QSqlDatabase &db, const Tdm::ConnectionSettings &settings)
{
    const QList<Address> list = addresses(settings);
    for (int i = 0; i < list.size(); ++i) {
        try {
            openOne(db, list.at(i), settings);
            return;
        } catch (const DbError &) {
            // The next server of the list; the last one's failure is the one reported.
            if (i == list.size() - 1)
                throw;
        }
    }
}

} // namespace ServerLink
