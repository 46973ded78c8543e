#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the desktop session ending, Ctrl+C in a terminal) into an
// orderly quit, so the private database server is shut down cleanly instead of killed.
class SenalesTerminacion : public QObject {
    Q_OBJECT

public:
    explicit SenalesTerminacion(QObject *padre = nullptr);
    ~SenalesTerminacion() override;

signals:
    void terminacionPedida();

private:
    void leerSenal();

    QSocketNotifier *m_aviso = nullptr;
};
