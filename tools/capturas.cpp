// capturas: opens every screen of Nodrel on the demonstration shop, as the menu and the order
// list open them, and saves a picture of each; prints each document to a PDF file of its own.
// scripts/capturas.sh runs it and turns the first page of each document into a picture.
//
//   capturas CARPETA_PNG CARPETA_PDF [PAPEL]
//
// PAPEL is the printing setting papel (blanco or preimpreso; blanco when not given). The
// program works in a temporary folder of its own, with its own private server and settings:
// the account's data and settings are not touched. Exit code 0 only when every picture and
// every document was made.

#include "datosdemo.h"

#include "data/module1.h"
#include "data/registro.h"
#include "data/reloj.h"
#include "data/servidorprivado.h"
#include "recursos.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/inventory/articulos.h"
#include "ui/inventory/movimientos.h"
#include "ui/orders/accionesorden.h"
#include "ui/orders/buscar.h"
#include "ui/orders/nuevaorden.h"
#include "ui/orders/ordendefila.h"
#include "ui/reports/imprimir.h"
#include "ui/sales/ventas.h"
#include "ui/service/serviciot.h"
#include "ui/shell/copiaseguridad.h"
#include "ui/shell/etiquetascampos.h"
#include "ui/shell/inicio.h"
#include "ui/shell/login.h"
#include "ui/shell/splash.h"
#include "ui/users/usuarios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// Every wait has a deadline.
constexpr int kPlazoVentanaMs = 10000;

QTextStream &salida()
{
    static QTextStream flujo(stdout);
    return flujo;
}

// The picture with a palette of its 256 commonest colours, each pixel drawn in the nearest. A
// screen has few colours besides the shades of its gradients and of the letters' edges, so it
// looks the same at a third of the size: the README stays light.
QImage conPaleta(const QImage &original)
{
    const QImage imagen = original.convertToFormat(QImage::Format_RGB32);
    struct Grupo {
        qint64 r = 0, g = 0, b = 0, n = 0;
    };
    // Colours that differ only in their lowest bits count as one.
    QHash<QRgb, Grupo> grupos;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            Grupo &grupo = grupos[fila[x] & 0xF8F8F8];
            grupo.r += qRed(fila[x]);
            grupo.g += qGreen(fila[x]);
            grupo.b += qBlue(fila[x]);
            ++grupo.n;
        }
    }
    QList<Grupo> orden = grupos.values();
    std::sort(orden.begin(), orden.end(), [](const Grupo &a, const Grupo &b) { return a.n > b.n; });
    QList<QRgb> paleta;
    for (const Grupo &grupo : std::as_const(orden).first(std::min<qsizetype>(256, orden.size())))
        paleta << qRgb(int(grupo.r / grupo.n), int(grupo.g / grupo.n), int(grupo.b / grupo.n));

    QHash<QRgb, uchar> cercano;
    QImage resultado(imagen.size(), QImage::Format_Indexed8);
    resultado.setColorTable(paleta);
    for (int y = 0; y < imagen.height(); ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
        uchar *destino = resultado.scanLine(y);
        for (int x = 0; x < imagen.width(); ++x) {
            const QRgb color = fila[x] & 0xFFFFFF;
            auto hallado = cercano.constFind(color);
            if (hallado == cercano.constEnd()) {
                int mejor = 0;
                int distancia = INT_MAX;
                for (int i = 0; i < paleta.size(); ++i) {
                    const int dr = qRed(paleta[i]) - qRed(color);
                    const int dg = qGreen(paleta[i]) - qGreen(color);
                    const int db = qBlue(paleta[i]) - qBlue(color);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < distancia) {
                        distancia = d;
                        mejor = i;
                    }
                }
                hallado = cercano.insert(color, uchar(mejor));
            }
            destino[x] = *hallado;
        }
    }
    return resultado;
}

class Capturas {
public:
    Capturas(const QString &carpetaPng, const QString &carpetaPdf, const QString &ajustes)
        : m_png(carpetaPng), m_pdf(carpetaPdf), m_ajustes(ajustes)
    {
    }

    bool bien() const { return m_fallos.isEmpty(); }
    QStringList fallos() const { return m_fallos; }

    // Shows the window, lets it lay itself out and paint, and saves what it shows.
    void guardar(QWidget *ventana, const QString &nombre)
    {
        if (!ventana) {
            fallo(QStringLiteral("%1: la pantalla no se abrió").arg(nombre));
            return;
        }
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
        if (!esperar([ventana] {
                return ventana->windowHandle() && ventana->windowHandle()->isExposed();
            })) {
            fallo(QStringLiteral("%1: la ventana no apareció en %2 s")
                      .arg(nombre)
                      .arg(kPlazoVentanaMs / 1000));
            return;
        }
        pausa(150);
        const QString archivo = QDir(m_png).filePath(nombre + QStringLiteral(".png"));
        // Compressed as far as PNG goes.
        const QImage imagen = conPaleta(ventana->grab().toImage());
        if (imagen.isNull() || !imagen.save(archivo, "PNG", 0))
            fallo(QStringLiteral("%1: no se pudo guardar %2").arg(nombre, archivo));
        else
            salida() << "Pantalla " << nombre << ": " << archivo << Qt::endl;
    }

    // Presses the button that prints a document, with the PDF files going to a folder of the
    // document's own; fails when no file came out of it.
    void imprimir(QWidget *ventana, const char *boton, const QString &documento)
    {
        auto *b = ventana ? ventana->findChild<QAbstractButton *>(QLatin1String(boton)) : nullptr;
        if (!b) {
            fallo(QStringLiteral("%1: no se encontró el botón %2").arg(documento, boton));
            return;
        }
        const QString carpeta = QDir(m_pdf).filePath(documento);
        QDir().mkpath(carpeta);
        {
            QSettings s(m_ajustes, QSettings::IniFormat);
            s.setValue(QStringLiteral("printing/pdf_folder"), carpeta);
        }
        b->click();
        pausa(100);
        const QStringList hechos = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (hechos.isEmpty())
            fallo(QStringLiteral("%1: no se imprimió ningún documento").arg(documento));
        else
            salida() << "Documento " << documento << ": " << carpeta << '/' << hechos.first()
                     << Qt::endl;
    }

    static void pausa(int ms)
    {
        QDeadlineTimer plazo(ms);
        while (!plazo.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }

    void fallo(const QString &texto)
    {
        m_fallos << texto;
        QTextStream(stderr) << "Error en las capturas: " << texto << Qt::endl;
    }

    static bool esperar(const std::function<bool()> &condicion)
    {
        QDeadlineTimer plazo(kPlazoVentanaMs);
        while (!condicion()) {
            if (plazo.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

private:
    QString m_png;
    QString m_pdf;
    QString m_ajustes;
    QStringList m_fallos;
};

template <class T> T *hijo(QWidget *ventana, const char *nombre)
{
    return ventana ? ventana->findChild<T *>(QLatin1String(nombre)) : nullptr;
}

// Picks rows of a screen's stock list (Grid1) with its "add" button, as a person would.
void agregarPartes(QWidget *pantalla, const char *boton, std::initializer_list<int> filas)
{
    auto *lista = hijo<Grilla>(pantalla, "Grid1");
    auto *agregar = hijo<QAbstractButton>(pantalla, boton);
    if (!lista || !agregar)
        return;
    for (int fila : filas) {
        if (fila < lista->filas()) {
            lista->setFilaActual(fila);
            agregar->click();
        }
    }
}

// The menu while a backup runs, with what it has written so far: a backup command that writes
// a temporary file as backup.sh does, then waits until it is let go.
void copiaEnCurso(Capturas &c, Inicio &menu, const QString &trabajo)
{
    const QString suelta = trabajo + QStringLiteral("/suelta");
    const QString script = trabajo + QStringLiteral("/copia-lenta.sh");
    QFile archivo(script);
    if (!archivo.open(QIODevice::WriteOnly)) {
        c.fallo(QStringLiteral("no se pudo escribir %1").arg(script));
        return;
    }
    archivo.write("mkdir -p \"$NODREL_BACKUP_DIR\"\n"
                  "head -c 3565158 /dev/zero > \"$NODREL_BACKUP_DIR/.copia-en-curso-Xp4tQz\"\n"
                  "while [ ! -e \"$1\" ]; do sleep 0.05; done\n");
    archivo.close();
    {
        QSettings s(qEnvironmentVariable("NODREL_SETTINGS"), QSettings::IniFormat);
        s.setValue(QStringLiteral("backup/command"),
                   QStringLiteral("sh \"%1\" \"%2\"").arg(script, suelta));
    }
    auto *copia = menu.findChild<CopiaSeguridad *>();
    auto *texto = menu.findChild<QLabel *>(QStringLiteral("textoCopia"));
    menu.copiaSeguridad();
    if (!texto)
        texto = menu.findChild<QLabel *>(QStringLiteral("textoCopia"));
    if (!copia || !texto ||
        !Capturas::esperar([texto] { return texto->text().contains(QStringLiteral("MB")); })) {
        c.fallo(QStringLiteral("menu-copia: la copia no mostró su avance"));
    } else {
        c.guardar(&menu, QStringLiteral("menu-copia"));
    }
    QFile(suelta).open(QIODevice::WriteOnly);
    if (copia && !Capturas::esperar([copia] { return !copia->enCurso(); }))
        c.fallo(QStringLiteral("menu-copia: la copia no terminó"));
}

void recorrerPantallas(Capturas &c, const QString &trabajo)
{
    {
        Splash splash;
        c.guardar(&splash, QStringLiteral("splash"));
        splash.esperarBase(QStringLiteral("Preparando la base de datos…"));
        Capturas::pausa(300);
        c.guardar(&splash, QStringLiteral("splash-preparando"));
        splash.hide();
    }

    Inicio menu;
    if (!menu.cargar()) {
        c.fallo(QStringLiteral("el menú no pudo abrir la base de datos"));
        return;
    }
    c.guardar(&menu, QStringLiteral("menu"));
    copiaEnCurso(c, menu, trabajo);

    {
        Login login(&menu);
        if (auto *nombre = hijo<QComboBox>(&login, "Combo1"))
            nombre->setCurrentText(QStringLiteral("Ana"));
        if (auto *clave = hijo<QLineEdit>(&login, "buscar1"))
            clave->setText(DatosDemo::kClave);
        c.guardar(&login, QStringLiteral("login"));
        login.hide();
    }

    // The order list as an Admin sees it, and from it the editor and the repair completion.
    Login::grupo = QStringLiteral("Admin");
    auto *lista = Pantallas::abrir<Buscar>();
    lista->mostrarBorrarOrden(true);
    Pantallas::mostrar(lista);
    lista->buscar();
    c.guardar(lista, QStringLiteral("buscar"));
    auto *filas = hijo<Grilla>(lista, "Grid1");
    if (!filas || filas->filas() < 2) {
        c.fallo(QStringLiteral("la lista de órdenes no tiene órdenes pendientes"));
        return;
    }
    AccionesOrden::abrirEnEditor(ordenDeFila(*filas, 0));
    auto *editor = Pantallas::abierta<Nuevaorden>();
    c.guardar(editor, QStringLiteral("nuevaorden"));
    c.imprimir(editor, "Command3", QStringLiteral("ticket"));
    if (editor)
        editor->close();

    AccionesOrden::terminar(ordenDeFila(*filas, 1));
    auto *servicio = Pantallas::abierta<Serviciot>();
    agregarPartes(servicio, "Command1", {2, 9});
    if (auto *manoDeObra = hijo<QLineEdit>(servicio, "Text1"))
        manoDeObra->setText(QStringLiteral("85"));
    c.guardar(servicio, QStringLiteral("serviciot"));
    c.imprimir(servicio, "Command4", QStringLiteral("recibo"));
    lista->close();

    auto *catalogo = Pantallas::abrir<Articulos>();
    Pantallas::mostrar(catalogo);
    catalogo->actualizar();
    c.guardar(catalogo, QStringLiteral("articulos"));
    c.imprimir(catalogo, "Command5", QStringLiteral("faltantes"));
    catalogo->close();

    auto *venta = Pantallas::abrir<Ventas>();
    venta->actualizar();
    Pantallas::mostrar(venta);
    agregarPartes(venta, "Command2", {0, 4, 4});
    c.guardar(venta, QStringLiteral("ventas"));
    // Closed without saving: the units go back to the stock.
    venta->close();

    // The movements of the part the sale took twice and put back: the catalogue lists the parts
    // in the sale's order.
    catalogo = Pantallas::abrir<Articulos>();
    Pantallas::mostrar(catalogo);
    catalogo->actualizar();
    if (auto *partes = hijo<Grilla>(catalogo, "Grid1"))
        partes->setFilaActual(4);
    if (auto *movimientos = hijo<QAbstractButton>(catalogo, "Command6"))
        movimientos->click();
    c.guardar(Pantallas::abierta<Movimientos>(), QStringLiteral("movimientos"));
    catalogo->close();

    {
        Imprimir caja(&menu);
        c.guardar(&caja, QStringLiteral("imprimir"));
        c.imprimir(&caja, "Command1", QStringLiteral("caja"));
        caja.hide();
    }

    auto *usuarios = Pantallas::abrir<Usuarios>();
    Pantallas::mostrar(usuarios);
    usuarios->actualizar();
    c.guardar(usuarios, QStringLiteral("usuarios"));

    Pantallas::cerrarTodas();
    menu.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nodrel"));
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 3 || argumentos.size() > 4) {
        QTextStream(stderr) << "Uso: capturas CARPETA_PNG CARPETA_PDF [blanco|preimpreso]"
                            << Qt::endl;
        return 2;
    }
    const QString carpetaPng = QDir(argumentos.at(1)).absolutePath();
    const QString carpetaPdf = QDir(argumentos.at(2)).absolutePath();
    const QString papel = argumentos.size() > 3 ? argumentos.at(3) : QStringLiteral("blanco");
    QDir().mkpath(carpetaPng);
    QDir().mkpath(carpetaPdf);

    // A short folder: the server's socket lives in it.
    QTemporaryDir trabajo(QStringLiteral("/tmp/nodrel-capturas-XXXXXX"));
    if (!trabajo.isValid()) {
        QTextStream(stderr) << "No se pudo crear una carpeta temporal." << Qt::endl;
        return 1;
    }
    const QString ajustes = trabajo.filePath(QStringLiteral("nodrel.ini"));
    qputenv("NODREL_SETTINGS", QFile::encodeName(ajustes));
    Registro::usarArchivo(trabajo.filePath(QStringLiteral("nodrel.log")));
    {
        QSettings s(ajustes, QSettings::IniFormat);
        s.setValue(QStringLiteral("printing/pdf"), true);
        s.setValue(QStringLiteral("printing/papel"), papel);
        s.setValue(QStringLiteral("backup/folder"), trabajo.filePath(QStringLiteral("copias")));
    }
    inicializarRecursos();
    // Every box is answered Yes and written out: the pictures are of the screens only.
    Mensajes::instalarRespondedor([](const Mensajes::Mostrado &m) {
        salida() << "  (mensaje: " << QString(m.texto).replace(u'\n', u' ') << ')' << Qt::endl;
        return true;
    });

    ServidorPrivado servidor(trabajo.filePath(QStringLiteral("servidor")));
    if (!servidor.iniciar()) {
        QTextStream(stderr) << "No se pudo iniciar la base de datos: " << servidor.ultimoError()
                            << Qt::endl;
        return 1;
    }
    AjustesBaseDatos parametros;
    parametros.socket = servidor.socket();
    parametros.usuario = servidor.usuario();
    parametros.base = QStringLiteral("nodrex");
    Module1::configurar(parametros, &servidor);
    Mensajes::atenderBaseDatos();
    registrarEtiquetasDeCampos();

    Capturas capturas(carpetaPng, carpetaPdf, ajustes);
    QString error;
    if (!Module1::abrir_conexion()) {
        capturas.fallo(QStringLiteral("no se pudo abrir la base de datos"));
    } else if (!DatosDemo::llenar(Module1::conexion().db(), Reloj::hoy(), &error)) {
        capturas.fallo(QStringLiteral("no se pudo cargar la demostración: ") + error);
    } else {
        recorrerPantallas(capturas, trabajo.path());
    }
    Module1::conexion().Cerrar();
    servidor.detener();
    return capturas.bien() ? 0 : 1;
}
