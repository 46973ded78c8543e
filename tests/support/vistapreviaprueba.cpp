/*
 * Answers each print preview that opens with the next answer from the list given at construction,
 * by polling the active modal window every 10 ms. A timer is used instead of a blocking wait, so
 * each check runs inside whatever modal loop the preview or its printer dialog is running. Each
 * new preview records its page count, is remembered in m_respondida, and restarts the clock that
 * m_desde holds. Faults pile up in m_fallas for the test to read afterwards.
 */
#include "vistapreviaprueba.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

namespace {

// Ten seconds, used two ways: the wait for a still-answered preview to appear, and the wait for an
// answered preview to close after printing.
constexpr qint64 kEsperaMs = 10000;

qint64 ahora()
{
    // Monotonic milliseconds; only differences against m_desde are used.
    return QDeadlineTimer::current().deadline();
}

} // namespace

VistaPreviaPrueba::VistaPreviaPrueba(QList<Respuesta> respuestas)
    : m_respuestas(std::move(respuestas)), m_reloj(new QTimer(this)), m_desde(ahora())
{
    m_reloj->setInterval(10);
    connect(m_reloj, &QTimer::timeout, this, &VistaPreviaPrueba::mirar);
    m_reloj->start();
}

VistaPreviaPrueba::~VistaPreviaPrueba() = default;

void VistaPreviaPrueba::mirar()
{
    QWidget *modal = QApplication::activeModalWidget();

    // The printer choice opened by the print button: the printer it proposes is taken.
    if (auto *eleccion = qobject_cast<QPrintDialog *>(modal)) {
        eleccion->accept();
        return;
    }

    auto *vista = qobject_cast<QPrintPreviewDialog *>(modal);
    if (!vista) {
        // Counted only while answers remain; clearing them reports the fault once and stops
        // further waiting.
        if (!m_respuestas.isEmpty() && ahora() - m_desde > kEsperaMs) {
            m_fallas << QStringLiteral("ninguna vista previa se abrió en %1 ms").arg(kEsperaMs);
            m_respuestas.clear();
        }
        return;
    }
    if (vista == m_respondida) {
        // Printing from it: the printer choice should follow soon.
        if (ahora() - m_desde > kEsperaMs) {
            m_fallas << QStringLiteral("la vista previa no se cerró después de imprimir");
            vista->reject();
        }
        return;
    }

    const auto *paginas = vista->findChild<QPrintPreviewWidget *>();
    // -1 records a preview whose page widget could not be found, so the list still has one entry
    // per preview.
    m_paginas << (paginas ? paginas->pageCount() : -1);
    // Remembering the preview and restarting the clock makes the following ticks treat it as
    // already answered rather than as a new one.
    m_respondida = vista;
    m_desde = ahora();
    if (m_respuestas.isEmpty()) {
        m_fallas << QStringLiteral("una vista previa de más");
        vista->reject();
        return;
    }
    if (m_respuestas.takeFirst() == Respuesta::Cerrar) {
        vista->reject();
        return;
    }
    // Looked up through the dialog's translation context, so the button text matches under the
    // running language.
    const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *accion : vista->findChildren<QAction *>()) {
        if (accion->text() == imprimir) {
            // Queued: the printer choice runs its own loop, and this check must go on in it.
            QMetaObject::invokeMethod(accion, &QAction::trigger, Qt::QueuedConnection);
            return;
        }
    }
    m_fallas << QStringLiteral("la vista previa no tiene el botón «%1»").arg(imprimir);
    vista->reject();
}
