#include "dumpconnection.h"

#include "errors.h"

#include <QAtomicInt>
#include <QSqlError>

namespace
{
QAtomicInt g_serial;
}

DumpConnection::DumpConnection(const Tdm::ConnectionSettings &settings)
    : m_name(QStringLiteral("tavlora_dump_%1").arg(g_serial.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    // As the data module: an empty server name means this machine, over TCP.
    const QString host = settings.host.trimmed();
    m_db.setHostName(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("127.0.0.1")
            : host);
    m_db.setPort(settings.port);
    m_db.setDatabaseName(settings.database);
    m_db.setUserName(settings.user);
    m_db.setPassword(settings.password);
    m_db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(error.text(), error.nativeErrorCode().toInt());
    }
}

DumpConnection::~DumpConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
