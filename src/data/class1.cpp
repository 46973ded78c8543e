#include "data/class1.h"

#include "data/limitescolumnas.h"
#include "data/module1.h"
#include "data/servidorprivado.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Strict, except that the zero date is allowed: new orders store 0000-00-00 as the date
// collected. A date that is not a date is refused instead of being stored as zero.
constexpr auto kModoSql = "SET SESSION sql_mode='STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
                          "NO_ENGINE_SUBSTITUTION'";

// Client error for "can't connect to the server through the socket".
constexpr int kErrorSinServidor = 2002;

} // namespace

bool Class1::abrirConexion(const QString &nombre, const AjustesBaseDatos &p, QString opciones,
                           ErrorBaseDatos *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
    db.setDatabaseName(p.base);
    db.setUserName(p.usuario);
    db.setPassword(p.clave);
    if (!p.socket.isEmpty()) {
        opciones += QStringLiteral(";UNIX_SOCKET=") + p.socket;
        db.setHostName(QStringLiteral("localhost"));
    } else {
        db.setHostName(p.host);
        db.setPort(p.puerto);
    }
    db.setConnectOptions(opciones);
    if (!db.open()) {
        *error = ErrorBaseDatos::de(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4")) || !q.exec(QString::fromLatin1(kModoSql))) {
        *error = ErrorBaseDatos::de(q.lastError());
        db.close();
        return false;
    }
    return true;
}

bool Class1::Conectar()
{
    Cerrar();
    // Another server or database may have other column lengths.
    LimitesColumnas::olvidar();
    // Short time-outs: a dead server gives a message, not a frozen window. No automatic
    // reconnect: it would silently break an interrupted transaction into loose statements.
    // Found rows rather than changed rows: an UPDATE of one chosen row that stores the same
    // values still counts that row, so a count of 0 means the row is gone.
    ErrorBaseDatos e;
    if (!abrirConexion(kNombreConexion, Module1::parametros(),
                       QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_READ_TIMEOUT=60;"
                                      "MYSQL_OPT_WRITE_TIMEOUT=60;CLIENT_FOUND_ROWS"),
                       &e)) {
        m_numeroError = e.numero;
        m_error = e.texto;
        m_errorPropio = false;
        return false;
    }
    m_perdida = false;
    m_numeroError = 0;
    m_errorPropio = false;
    m_error.clear();
    return true;
}

QSqlDatabase Class1::db()
{
    if (!m_enTransaccion) {
        ServidorPrivado *servidor = Module1::servidor();
        if (servidor && !servidor->vivo())
            reiniciarServidor();
        else if (m_perdida || !QSqlDatabase::contains(kNombreConexion))
            Conectar();
    }
    return QSqlDatabase::database(kNombreConexion, false);
}

void Class1::reiniciarServidor()
{
    Cerrar();
    m_perdida = true;
    ServidorPrivado *servidor = Module1::servidor();
    if (!servidor->iniciar()) {
        m_numeroError = kErrorSinServidor;
        m_errorPropio = true;
        m_error = QStringLiteral("El servidor de datos se detuvo y no se pudo volver a iniciar.\n") +
                  servidor->ultimoError();
        return;
    }
    // InnoDB has recovered what was committed; what was being saved at that moment may be
    // missing, and only the person knows what that was.
    if (Conectar())
        Module1::avisar(QStringLiteral("El servidor de datos se detuvo y fue reiniciado; revise lo "
                                       "último que guardó."));
}

bool Class1::abierta() const
{
    return QSqlDatabase::contains(kNombreConexion) &&
           QSqlDatabase::database(kNombreConexion, false).isOpen();
}

ErrorBaseDatos Class1::ultimoErrorBaseDatos() const
{
    ErrorBaseDatos e;
    e.numero = m_numeroError;
    e.texto = m_error;
    e.conexionPerdida = true;
    e.textoPropio = m_errorPropio;
    return e;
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
