#include "data/class1.h"

#include "data/module1.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Strict, except that the zero date is allowed: new orders store 0000-00-00 as the date
// collected. A date that is not a date is refused instead of being stored as zero.
constexpr auto kModoSql = "SET SESSION sql_mode='STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                          "NO_ENGINE_SUBSTITUTION'";

} // namespace

bool Class1::Conectar()
{
    Cerrar();
    const AjustesBaseDatos &p = Module1::parametros();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kNombreConexion);
    db.setDatabaseName(p.base);
    db.setUserName(p.usuario);
    db.setPassword(p.clave);
    // Short time-outs: a dead server gives a message, not a frozen window. No automatic
    // reconnect: it would silently break an interrupted transaction into loose statements.
    QString opciones = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=60;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=60");
    if (!p.socket.isEmpty()) {
        opciones += QStringLiteral(";UNIX_SOCKET=") + p.socket;
        db.setHostName(QStringLiteral("localhost"));
    } else {
        db.setHostName(p.host);
        db.setPort(p.puerto);
    }
    db.setConnectOptions(opciones);
    if (!db.open()) {
        m_numeroError = db.lastError().nativeErrorCode().toInt();
        m_error = db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                          : db.lastError().databaseText();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4")) || !q.exec(QString::fromLatin1(kModoSql))) {
        m_numeroError = q.lastError().nativeErrorCode().toInt();
        m_error = q.lastError().databaseText();
        return false;
    }
    m_perdida = false;
    m_numeroError = 0;
    m_error.clear();
    return true;
}

QSqlDatabase Class1::db()
{
    if (m_perdida || !QSqlDatabase::contains(kNombreConexion))
        Conectar();
    return QSqlDatabase::database(kNombreConexion, false);
}

void Class1::Cerrar()
{
    if (!QSqlDatabase::contains(kNombreConexion))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kNombreConexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kNombreConexion);
}
