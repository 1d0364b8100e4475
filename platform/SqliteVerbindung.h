#pragma once

#include <QSqlDatabase>
#include <QString>

// One SQLite connection per use under a name of its own, closed and removed whatever happens. Queries on it
// must be gone before it is. optionen are the driver's connect options ("QSQLITE_OPEN_READONLY", ...).
class SqliteVerbindung {
public:
    explicit SqliteVerbindung(const QString& pfad, const QString& optionen = {});
    ~SqliteVerbindung();
    SqliteVerbindung(const SqliteVerbindung&) = delete;
    SqliteVerbindung& operator=(const SqliteVerbindung&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
