/*
 * Brings up the test database: the constructor moves settings and log into a temporary folder and
 * creates the private server there, iniciar starts it and opens the shared connection,
 * vaciarTablas empties the tables between cases, and valor reads one value for assertions.
 */
#include "basedatosprueba.h"

#include "data/esquema.h"
#include "data/module1.h"
#include "data/registro.h"
#include "data/reloj.h"
#include "ui/common/mensajes.h"
#include "ui/shell/etiquetascampos.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// A short folder keeps the server's socket path well under the unix limit.
QString plantillaCarpeta()
{
    // QTemporaryDir replaces the trailing XXXXXX with unique characters.
    return QStringLiteral("/tmp/nodrel-prueba-XXXXXX");
}
} // namespace

BaseDatosPrueba::BaseDatosPrueba() : m_carpeta(plantillaCarpeta())
{
    // Keep the person's own settings file out of the tests.
    qputenv("NODREL_SETTINGS", (m_carpeta.path() + QStringLiteral("/nodrel.ini")).toLocal8Bit());
    // And the person's own log.
    Registro::usarArchivo(m_carpeta.path() + QStringLiteral("/nodrel.log"));
    // The server's folder lies inside the temporary one, which is removed when m_carpeta is
    // destroyed after the destructor body.
    m_servidor = std::make_unique<ServidorPrivado>(m_carpeta.path() + QStringLiteral("/servidor"));
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    // The connection closes before the server stops under it.
    Module1::conexion().Cerrar();
    m_servidor->detener();
}

bool BaseDatosPrueba::iniciar()
{
    if (!m_servidor->iniciar()) {
        m_error = m_servidor->ultimoError();
        return false;
    }
    AjustesBaseDatos parametros;
    parametros.socket = m_servidor->socket();
    parametros.usuario = m_servidor->usuario();
    Module1::configurar(parametros, m_servidor.get());
    Mensajes::atenderBaseDatos();
    registrarEtiquetasDeCampos();
    if (!Module1::conexion().Conectar()) {
        m_error = Module1::conexion().ultimoError();
        return false;
    }
    return true;
}

void BaseDatosPrueba::vaciarTablas()
{
    QSqlQuery q(Module1::conexion().db());
    for (const QString &tabla : Esquema::kTablas + Esquema::kTablasPropias) {
        // qFatal ends the whole program at the first table that cannot be truncated.
        if (!q.exec(QStringLiteral("TRUNCATE TABLE ") + tabla))
            qFatal("No se pudo vaciar %s: %s", qPrintable(tabla), qPrintable(q.lastError().text()));
    }
    Module1::idactual.clear();
    Reloj::fijar(QDate());
}

QString valor(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    // A failed statement and an empty result both land here; for an empty result the server's
    // error text is empty.
    if (!q.exec() || !q.next())
        return QStringLiteral("<sin fila: %1>").arg(q.lastError().text());
    return q.value(0).toString();
}
