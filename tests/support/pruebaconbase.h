#pragma once

#include "basedatosprueba.h"
#include "salidagrabada.h"

#include "ui/common/mensajes.h"

#include <QList>
#include <QObject>

// What every test program on the shop's database shares. Before anything: folders of its own
// for data and settings. Once: a private server with the shop's tables, and every message box
// answered and recorded. Before each case: empty tables, no message recorded, Yes as the answer
// to a question, a fresh recording printer, and the program's warnings made failures (a name
// in a twips table that matches no control only prints one). After each case: every screen
// closed and deleted and the printer's own back end back.
//
// A test class derives from it and declares none of Qt Test's initTestCase(), init() or
// cleanup(): it adds what is its own through the hooks below, which run after the shared
// steps.
class PruebaConBase : public QObject {
    Q_OBJECT

public:
    // When the tables are emptied.
    enum class Vaciado {
        AntesDeCadaCaso,
        AlEmpezar, // once: the cases tell their rows apart themselves
        Nunca,     // the cases work on a database of their own
    };

    explicit PruebaConBase(Vaciado vaciado = Vaciado::AntesDeCadaCaso);

    // Qt Test's hook before the QApplication is made.
    static void initMain();

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    virtual void alEmpezar() {}
    virtual void antesDelCaso() {}
    virtual void despuesDelCaso() {}
    // The answer to a question box; every box shown is recorded in m_mensajes before.
    virtual bool responder(const Mensajes::Mostrado &) { return m_respuesta; }

    BaseDatosPrueba m_bd;
    QList<Mensajes::Mostrado> m_mensajes;
    bool m_respuesta = true;
    SalidaGrabada *m_impresion = nullptr;

private:
    Vaciado m_vaciado;
};
