#include "data/actualizacionbase.h"

#include "data/class1.h"
#include "data/limitescolumnas.h"
#include "data/module1.h"
#include "data/revisionesquema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

const QString kJuego = QStringLiteral("CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");

const QString kNombreConexion = QStringLiteral("nodrel-actualizacion");

QString identificador(QString nombre)
{
    return u'`' + nombre.replace(u'`', QStringLiteral("``")) + u'`';
}

// The one statement of a table: only what it lacks.
QString sentencia(const QString &tabla, bool motor, bool juego, bool clave, bool claveNula)
{
    QStringList partes;
    // An old MyISAM table may have been made ROW_FORMAT=FIXED, which InnoDB refuses.
    if (motor)
        partes << QStringLiteral("ENGINE=InnoDB") << QStringLiteral("ROW_FORMAT=DEFAULT");
    if (juego)
        partes << QStringLiteral("CONVERT TO ") + kJuego;
    if (clave)
        partes << QStringLiteral("MODIFY pass VARCHAR(255) ") + kJuego +
                      (claveNula ? QStringLiteral(" NULL")
                                 : QStringLiteral(" NOT NULL DEFAULT ''"));
    return QStringLiteral("ALTER TABLE ") + tabla + u' ' + partes.join(QStringLiteral(", "));
}

bool claveAdmiteNulos(ErrorBaseDatos *error)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT IS_NULLABLE FROM information_schema.COLUMNS WHERE "
                               "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'usuarios' AND "
                               "COLUMN_NAME = 'pass'"))) {
        *error = ErrorBaseDatos::de(q.lastError());
        return false;
    }
    return q.next() && q.value(QStringLiteral("IS_NULLABLE")).toString() == QLatin1String("YES");
}

// The driver puts a statement that failed in its text; the server's own words are enough.
ErrorBaseDatos errorDe(const QSqlQuery &q)
{
    return ErrorBaseDatos::de(q.lastError());
}

bool abrir(QSqlDatabase &db, const AjustesBaseDatos &p, ErrorBaseDatos *error)
{
    // No read time-out: rebuilding a large table takes what it takes, and a client that gives
    // up does not stop the server.
    if (!Class1::abrirConexion(kNombreConexion, p, QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"),
                               error))
        return false;
    db = QSqlDatabase::database(kNombreConexion, false);
    QSqlQuery q(db);
    // A workstation still in the middle of a sale holds its tables: wait a minute for it, not
    // for ever.
    if (!q.exec(QStringLiteral("SET SESSION lock_wait_timeout=60"))) {
        *error = errorDe(q);
        return false;
    }
    // MySQL 8 answers information_schema from a cache of up to a day; MariaDB has no such
    // setting and refuses it, which is fine.
    q.exec(QStringLiteral("SET SESSION information_schema_stats_expiry=0"));
    return true;
}

} // namespace

namespace ActualizacionBase {

QList<PasoActualizacion> plan(ErrorBaseDatos *error)
{
    *error = {};
    // Another workstation may have upgraded the database since the columns were read.
    LimitesColumnas::olvidar();
    const RevisionEsquema revision = RevisionEsquema::revisar();
    if (!revision.leida()) {
        *error = revision.error();
        return {};
    }
    if (!revision.completa()) {
        error->texto = QStringLiteral("A la base de datos le falta lo que Nodrel necesita:\n") +
                       revision.textoFaltantes();
        error->textoPropio = true;
        return {};
    }
    const QStringList motor = revision.sinTransacciones();
    const QStringList juego = revision.otroJuego();
    const bool clave = revision.claveCorta();
    bool claveNula = false;
    if (clave) {
        claveNula = claveAdmiteNulos(error);
        if (error->numero != 0 || !error->texto.isEmpty())
            return {};
    }
    QList<PasoActualizacion> pasos;
    for (const RevisionEsquema::Tabla &t : revision.tablas()) {
        const bool cambiaMotor = motor.contains(t.nombre);
        const bool cambiaJuego = juego.contains(t.nombre);
        const bool cambiaClave = clave && t.nombre == QLatin1String("usuarios");
        if (cambiaMotor || cambiaJuego || cambiaClave)
            pasos.append(
                {t.nombre, sentencia(t.nombre, cambiaMotor, cambiaJuego, cambiaClave, claveNula)});
    }
    return pasos;
}

QString usuarioActual()
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT CURRENT_USER() AS usuario")) || !q.next())
        return {};
    // "nombre@equipo": the name itself may hold an @, the host does not.
    const QString usuario = q.value(QStringLiteral("usuario")).toString();
    const qsizetype arroba = usuario.lastIndexOf(u'@');
    return QStringLiteral("'%1'@'%2'").arg(usuario.left(arroba), usuario.mid(arroba + 1));
}

QList<PasoActualizacion> sinPermiso(const QList<PasoActualizacion> &pasos)
{
    const QString yo = usuarioActual();
    if (yo.isEmpty())
        return {};
    // ALTER on every database, on this one (a grant may name it with wildcards), or on the
    // table. information_schema shows a user its own grants.
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral(
        "SELECT '' AS TABLE_NAME FROM information_schema.USER_PRIVILEGES "
        "WHERE GRANTEE = ? AND PRIVILEGE_TYPE = 'ALTER' "
        "UNION ALL SELECT '' FROM information_schema.SCHEMA_PRIVILEGES "
        "WHERE GRANTEE = ? AND PRIVILEGE_TYPE = 'ALTER' AND DATABASE() LIKE TABLE_SCHEMA "
        "UNION ALL SELECT TABLE_NAME FROM information_schema.TABLE_PRIVILEGES "
        "WHERE GRANTEE = ? AND PRIVILEGE_TYPE = 'ALTER' AND TABLE_SCHEMA = DATABASE()"));
    for (int i = 0; i < 3; ++i)
        q.addBindValue(yo);
    if (!q.exec())
        return {};
    QStringList tablas;
    while (q.next()) {
        const QString tabla = q.value(QStringLiteral("TABLE_NAME")).toString().toLower();
        if (tabla.isEmpty())
            return {};
        tablas << tabla;
    }
    QList<PasoActualizacion> faltan;
    for (const PasoActualizacion &paso : pasos) {
        if (!tablas.contains(paso.tabla))
            faltan << paso;
    }
    return faltan;
}

std::optional<HuellaTabla> huella(QSqlDatabase db, const QString &tabla, ErrorBaseDatos *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                             "ORDER BY ORDINAL_POSITION"));
    q.addBindValue(tabla);
    if (!q.exec()) {
        *error = errorDe(q);
        return std::nullopt;
    }
    // Every column as the characters it holds (latin1 before, utf8mb4 after: the same text
    // gives the same checksum), NULL told apart from the word NULL by QUOTE.
    QStringList columnas;
    while (q.next())
        columnas << QStringLiteral("CONVERT(QUOTE(%1) USING utf8mb4)")
                        .arg(identificador(q.value(QStringLiteral("COLUMN_NAME")).toString()));
    if (columnas.isEmpty()) {
        error->texto =
            QStringLiteral("No se encontraron las columnas de la tabla «%1».").arg(tabla);
        error->textoPropio = true;
        return std::nullopt;
    }
    HuellaTabla h;
    if (!q.exec(QStringLiteral("SELECT COUNT(*) AS filas, "
                               "COALESCE(SUM(CRC32(CONCAT_WS('|', %1))), 0) AS suma FROM %2")
                    .arg(columnas.join(QStringLiteral(", ")), identificador(tabla))) ||
        !q.next()) {
        *error = errorDe(q);
        return std::nullopt;
    }
    h.filas = q.value(QStringLiteral("filas")).toLongLong();
    h.suma = q.value(QStringLiteral("suma")).toString();
    q.prepare(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"));
    q.addBindValue(tabla);
    if (!q.exec() || !q.next()) {
        *error = errorDe(q);
        return std::nullopt;
    }
    h.autoIncremento = q.value(QStringLiteral("AUTO_INCREMENT"));
    return h;
}

} // namespace ActualizacionBase

EjecucionActualizacion::EjecucionActualizacion(QObject *padre) : QObject(padre) {}

EjecucionActualizacion::~EjecucionActualizacion()
{
    if (m_hilo)
        m_hilo->wait();
}

bool EjecucionActualizacion::enCurso() const
{
    return m_hilo && m_hilo->isRunning();
}

void EjecucionActualizacion::comenzar(const AjustesBaseDatos &parametros,
                                      const QList<PasoActualizacion> &pasos)
{
    if (enCurso())
        return;
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
    }
    m_resultado = {};
    m_hilo = QThread::create([this, parametros, pasos] { ejecutar(parametros, pasos); });
    m_hilo->setParent(this);
    connect(m_hilo, &QThread::finished, this, &EjecucionActualizacion::terminada);
    m_hilo->start();
}

void EjecucionActualizacion::ejecutar(const AjustesBaseDatos &parametros,
                                      const QList<PasoActualizacion> &pasos)
{
    {
        QSqlDatabase db;
        if (abrir(db, parametros, &m_resultado.error))
            m_resultado.bien = ejecutarPasos(db, pasos);
        db.close();
    }
    QSqlDatabase::removeDatabase(kNombreConexion);
}

bool EjecucionActualizacion::ejecutarPasos(QSqlDatabase db, const QList<PasoActualizacion> &pasos)
{
    for (int i = 0; i < pasos.size(); ++i) {
        const PasoActualizacion &paso = pasos[i];
        m_resultado.paso = i;
        emit pasoComenzado(i);
        m_resultado.antes = ActualizacionBase::huella(db, paso.tabla, &m_resultado.error);
        if (!m_resultado.antes)
            return false;
        QSqlQuery q(db);
        if (!q.exec(paso.sentencia)) {
            m_resultado.error = errorDe(q);
            return false;
        }
        m_resultado.despues = ActualizacionBase::huella(db, paso.tabla, &m_resultado.error);
        if (!m_resultado.despues)
            return false;
        if (!(*m_resultado.antes == *m_resultado.despues))
            return false;
        emit pasoTerminado(i, m_resultado.despues->filas);
    }
    m_resultado.paso = -1;
    m_resultado.antes.reset();
    m_resultado.despues.reset();
    return true;
}
