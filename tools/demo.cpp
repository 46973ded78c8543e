// nodrel-demo: fills the private database of this account with the demonstration shop, so that
// a new user can try every screen at once. scripts/demo.sh builds and runs it.
//
//   nodrel-demo [--reemplazar]
//
// The database must be empty; --reemplazar empties it first. Nodrel must be closed: the
// program starts the private server itself, and stops it at the end.

#include "datosdemo.h"

#include "data/ajustes.h"
#include "data/instanciaunica.h"
#include "data/registro.h"
#include "data/servidorprivado.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>

namespace {

// One stream on stdout shared by every progress and summary message; each message ends with
// Qt::endl, which flushes it.
QTextStream &salida()
{
    static QTextStream flujo(stdout);
    return flujo;
}

// Prints the reason on stderr and returns 1, so a caller can either return it from main or keep it
// as the exit code.
int fallar(const QString &texto)
{
    QTextStream(stderr) << "Error en la demostración: " << texto << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication aplicacion(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Nodrel"));
    bool reemplazar = false;
    // mid(1) skips the program's own name. Any argument other than --reemplazar ends the run with
    // code 1; repeating --reemplazar changes nothing.
    for (const QString &argumento : QCoreApplication::arguments().mid(1)) {
        if (argumento == QLatin1String("--reemplazar"))
            reemplazar = true;
        else
            return fallar(QStringLiteral("opción desconocida «%1». Uso: nodrel-demo "
                                         "[--reemplazar]")
                              .arg(argumento));
    }

    // When tomar() fails, another process holds the single-instance claim on the data folder, so
    // nothing is started.
    InstanciaUnica instancia(Ajustes::carpetaDatos());
    if (!instancia.tomar())
        return fallar(QStringLiteral("Nodrel está abierto en esta cuenta; ciérrelo y vuelva a "
                                     "intentarlo."));
    const Ajustes ajustes = Ajustes::cargar();
    // Only the private mode goes on; a shared-server configuration stops here, before any server
    // is started.
    if (ajustes.baseDatos.modo != AjustesBaseDatos::Modo::Privado)
        return fallar(QStringLiteral("la configuración (%1) usa un servidor compartido; la "
                                     "demostración solo llena la base de datos privada de "
                                     "Nodrel.")
                          .arg(Ajustes::rutaArchivo()));

    ServidorPrivado servidor(Ajustes::carpetaDatos() + QStringLiteral("/servidor"));
    salida() << "Iniciando la base de datos privada en " << servidor.carpetaDatos() << "…"
             << Qt::endl;
    if (!servidor.iniciar())
        return fallar(servidor.ultimoError());

    // Holds the exit status past the inner block, so every failure after the server has started
    // still reaches detener() below.
    int codigo = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"));
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(servidor.usuario());
        db.setDatabaseName(QStringLiteral("nodrex"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + servidor.socket());
        QString error;
        // If open() fails, filas is -1 and error stays empty, so the failure branch falls back to
        // the driver's own error text.
        const qint64 filas = db.open() ? DatosDemo::filas(db, &error) : -1;
        if (filas < 0) {
            codigo = fallar(error.isEmpty() ? db.lastError().text() : error);
        } else if (filas > 0 && !reemplazar) {
            codigo = fallar(QStringLiteral("la base de datos ya tiene %1 filas. Para borrarlas "
                                           "y cargar la demostración: nodrel-demo --reemplazar "
                                           "(o scripts/demo.sh --reemplazar).")
                                .arg(filas));
        } else if (const QString vaciada = filas > 0 ? DatosDemo::vaciar(db) : QString();
                   !vaciada.isEmpty()) {
            // vaciar() runs only when rows exist; with zero rows vaciada is empty and the program
            // goes straight to llenar().
            codigo = fallar(vaciada);
        } else if (const auto resumen = DatosDemo::llenar(db, QDate::currentDate(), &error)) {
            // The log entry is written only after llenar() returns a summary.
            Registro::escribir(Registro::Tipo::Actualizacion, {}, 0,
                               QStringLiteral("Base de datos de demostración cargada."));
            salida() << "Cargados: " << resumen->ordenes << " órdenes de trabajo, "
                     << resumen->reparaciones << " reparaciones, " << resumen->articulos
                     << " repuestos, " << resumen->ventas << " ventas con " << resumen->lineas
                     << " líneas y " << resumen->usuarios << " usuarios." << Qt::endl
                     << "Usuarios: Ana (Admin), Bruno y Diego (Venta), Carla (Repar); clave «"
                     << DatosDemo::kClave << "»." << Qt::endl;
        } else {
            // llenar() returned nothing, and error holds its reason.
            codigo = fallar(error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    // Reached on every path once iniciar() has succeeded, whether or not loading worked.
    servidor.detener();
    return codigo;
}
