#include "pruebaconbase.h"

#include "carpetasprivadas.h"

#include "ui/common/pantallas.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

PruebaConBase::PruebaConBase(Vaciado vaciado) : m_vaciado(vaciado) {}

void PruebaConBase::initMain()
{
    usarCarpetasPrivadas();
}

void PruebaConBase::initTestCase()
{
    QVERIFY2(m_bd.iniciar(), qPrintable(m_bd.error()));
    Mensajes::instalarRespondedor([this](const Mensajes::Mostrado &m) {
        m_mensajes << m;
        return responder(m);
    });
    if (m_vaciado == Vaciado::AlEmpezar)
        m_bd.vaciarTablas();
    alEmpezar();
}

void PruebaConBase::init()
{
    // Every warning fails the case (Qt Test forgets this after each test function), but for
    // Qt's own notes on what these cases do on purpose: the offscreen platform cannot raise
    // a window or pass on size hints, and the database driver cannot free a statement on a
    // connection a case cut, nor prepare one on a server a case left unable to start.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(
        "^(?!This plugin does not support |QMYSQLResult::cleanup: unable to free statement "
        "handle$|QSqlQuery::prepare: database not open$)")));
    if (m_vaciado == Vaciado::AntesDeCadaCaso)
        m_bd.vaciarTablas();
    m_mensajes.clear();
    m_respuesta = true;
    m_impresion = SalidaGrabada::instalar();
    antesDelCaso();
}

void PruebaConBase::cleanup()
{
    Pantallas::cerrarTodas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SalidaGrabada::quitar();
    m_impresion = nullptr;
    despuesDelCaso();
}
