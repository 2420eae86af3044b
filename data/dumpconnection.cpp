#include "dumpconnection.h"

#include "errors.h"
#include "sqlerror.h"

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
    Tdm::applySettings(m_db, settings);
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(serverText(error), error.nativeErrorCode().toInt());
    }
}

DumpConnection::~DumpConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
