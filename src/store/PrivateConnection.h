#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kz {

// A connection of one's own to a table file, for one save or one read, closed and removed with it:
// a connection left open would hold the file against the other windows and programs.
class PrivateConnection {
public:
    PrivateConnection(const QString& path, const QString& prefix, const QString& options = {})
        : name_(prefix + QString::number(++counter())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        if (!options.isEmpty())
            db.setConnectOptions(options);
    }
    ~PrivateConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    PrivateConnection(const PrivateConnection&) = delete;
    PrivateConnection& operator=(const PrivateConnection&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    QString name_;
};

} // namespace kz
