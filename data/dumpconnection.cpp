/*
 * Opens a uniquely numbered QMYSQL connection for each dump run, and removes it on destruction or
 * at once when opening fails.
 */
#include "dumpconnection.h"

#include "errors.h"
#include "serverlink.h"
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
    try {
        ServerLink::open(m_db, settings);
    } catch (const DbError &) {
        // The handle is dropped before removeDatabase so no copy still refers to the connection
        // being removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
}

DumpConnection::~DumpConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
