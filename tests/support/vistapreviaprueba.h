#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QDialog;
class QTimer;

// Plays the person in front of the print preview: each preview that opens while this object
// lives gets the next answer, from inside the preview's own event loop. "Imprimir" presses the
// preview's print button and accepts the printer choice that it opens. A preview beyond the
// answers, or an answer whose preview does not open within ten seconds, is a fault the test
// reads from fallas(); a preview left over is closed, so no test waits for ever.
class VistaPreviaPrueba : public QObject {
    Q_OBJECT

public:
    enum class Respuesta { Cerrar, Imprimir };

    explicit VistaPreviaPrueba(QList<Respuesta> respuestas);
    ~VistaPreviaPrueba() override;

    // Previews seen so far, and the pages each one showed.
    QList<int> paginas() const { return m_paginas; }
    // What did not go as the answers expected.
    QStringList fallas() const { return m_fallas; }

private:
    void mirar();

    QList<Respuesta> m_respuestas;
    QList<int> m_paginas;
    QStringList m_fallas;
    QPointer<QDialog> m_respondida; // the preview answered last, until it closes
    QTimer *m_reloj;
    qint64 m_desde; // when the wait for the next preview began, in ms of the monotonic clock
};
