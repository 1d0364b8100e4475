/*
 * Registers each connection with Qt under a name from a process-wide counter, so connections never
 * share a name, and unregisters it on destruction.
 */
#include "platform/SqliteVerbindung.h"

#include <atomic>

SqliteVerbindung::SqliteVerbindung(const QString& pfad, const QString& optionen)
{
    // Atomic, so connections made on different threads still get distinct names.
    static std::atomic<unsigned long long> zaehler{0};
    m_name = QStringLiteral("VeldraSqlite-%1").arg(++zaehler);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(pfad);
    if (!optionen.isEmpty())
        m_db.setConnectOptions(optionen);
}

SqliteVerbindung::~SqliteVerbindung()
{
    m_db.close();
    // The member's handle is released before removeDatabase, which expects no QSqlDatabase still
    // referring to the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
