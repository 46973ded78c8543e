#pragma once

#include <QString>
#include <QStringList>

// Where the database is: the private server that the program starts by itself, or a shared
// server of the shop. Defaults are the old installation's: database nodrex, user root, no
// password.
struct AjustesBaseDatos {
    enum class Modo { Privado, Servidor };
    Modo modo = Modo::Privado;
    QString host = QStringLiteral("localhost");
    int puerto = 3306;
    QString socket;  // a unix socket instead of host and port, when set
    QString usuario = QStringLiteral("root");
    QString clave;
    QString base = QStringLiteral("nodrex");
};

struct AjustesImpresion {
    // Empty: the system's default printer (PDF files in carpetaPdf when there is none).
    bool siemprePdf = false;
    QString carpetaPdf;
    // Each document shown in a print preview first, where the person picks the printer, prints
    // or closes it unprinted.
    bool vistaPrevia = false;
    // The shop's pre-printed forms (values only, at the form's columns), or plain paper, where
    // each document also prints its labels, lines and the shop's heading.
    enum class Papel { Preimpreso, Blanco };
    Papel papel = Papel::Preimpreso;
};

// The shop as plain-paper documents head it.
struct AjustesTaller {
    QString nombre;
    QString direccion;
    QString telefono;
};

struct AjustesCopia {
    QString comando;          // empty: the program's own backup script
    QString carpeta;          // where dumps are written
    QString carpetaSecundaria; // a removable disk; empty for none
};

// The per-user settings file. NODREL_SETTINGS names another file (tests use it).
class Ajustes {
public:
    static QString rutaArchivo();

    // Reads the file, creating it with the defaults (readable by its owner only) when missing.
    static Ajustes cargar();

    AjustesBaseDatos baseDatos;
    AjustesImpresion impresion;
    AjustesCopia copia;
    AjustesTaller taller;

    // Folder for the private server's data directory.
    static QString carpetaDatos();
};
