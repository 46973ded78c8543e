#pragma once

#include "ui/common/impresion/documentoimpreso.h"
#include "ui/common/impresion/itemimpresion.h"
#include "ui/common/impresion/salidaimpresion.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct AjustesImpresion;

// The one text printer that every document goes through. A document is lines of texts at
// character columns: it sets the font, prints its lines and ends; pages follow by themselves.
//
//   impresora().setFuente("VERDANA");
//   impresora().setTamano(12);
//   impresora().imprimir({ItemImpresion::tab(4), ItemImpresion::texto("Repuestos Vendidos")});
//   impresora().finDocumento();
//
// A column is the average character width of the font in force; column 1 is the left margin.
// The lines are kept until the document ends and are laid out then, on the back end chosen for
// it, or first in the print preview when the settings ask for one.
class Impresora {
public:
    Impresora();
    ~Impresora();
    Impresora(const Impresora &) = delete;
    Impresora &operator=(const Impresora &) = delete;

    // Chooses where documents go from now on, without a preview; a document half printed is
    // dropped. Null returns to the default, which is chosen afresh for every document.
    void instalarSalida(std::unique_ptr<SalidaImpresion> salida);

    // The default back end: PDF files when the settings ask for them or when the machine has
    // no printer (then telling, after each print action, where it went), else the printer.
    static std::unique_ptr<SalidaImpresion> salidaPorDefecto(const AjustesImpresion &ajustes,
                                                             bool hayImpresora);

    // How the default back end learns whether the machine has a printer; asked at the start
    // of every document. Empty: the system's print queues (tests answer it themselves).
    using ConsultaImpresora = std::function<bool()>;
    void instalarConsultaImpresora(ConsultaImpresora consulta);

    // The font for the texts printed after it. The name as the document gives it; where the
    // font is not installed, a close one stands in (see familiaDisponible()).
    void setFuente(const QString &nombre);
    void setTamano(double puntos);
    FuenteImpresion fuente() const { return m_fuente; }

    // Prints the items on the current line and ends it, unless continua: then the next call
    // goes on on the same line. A call with only the empty text (or no items) prints an
    // empty line.
    void imprimir(const QList<ItemImpresion> &items, bool continua = false);

    // Prints that many empty lines in the font in force.
    void lineasVacias(int cuantas);

    // Ends the document (and a line left open by continua) and sends it. When that fails the
    // error message is shown and false returned; the printer is ready for the next document.
    // With the preview on, the document is sent only if the person prints it from the preview;
    // closing the preview returns false with no message: the document was not printed.
    bool finDocumento();

    // Drops the document begun, without sending it.
    void descartarDocumento();

private:
    // What the default back end was chosen from. When a new document finds the same, the back
    // end stays: the documents of one print action then share one "where it went" notice.
    struct Eleccion {
        bool siemprePdf = false;
        QString carpetaPdf;
        bool hayImpresora = false;
        bool operator==(const Eleccion &) const = default;
    };

    bool hayImpresora() const;
    void elegirSalidaPorDefecto(const AjustesImpresion &ajustes, bool hayImpresora);

    std::unique_ptr<SalidaImpresion> m_salida;
    bool m_salidaInstalada = false;     // chosen through instalarSalida, not by the settings
    std::optional<Eleccion> m_eleccion; // of the default back end in m_salida
    ConsultaImpresora m_consultaImpresora;
    FuenteImpresion m_fuente;
    DocumentoImpreso m_documento; // printed since the last end of document
};

Impresora &impresora();
