#pragma once

#include "ui/common/formulario.h"

#include <QHash>

class CopiaSeguridad;

// The main menu: one picture with eight hot-spots, Image1 to Image8, one per command.
class Inicio : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "inicio";

    explicit Inicio(QWidget *padre = nullptr);

    // What the menu does when it loads: opens the database connection, checks that the
    // database has the shop's tables and columns, puts back the units a sale or repair screen
    // of this workstation left taken when it ended without finishing (telling the person), then
    // resets the access group. False when the connection fails or a table or column is missing
    // (its error has been shown): the program ends.
    bool cargar();

public slots:
    void nuevaOrden();
    void buscarOrden();
    void stockRepuestos();
    void copiaSeguridad();
    void nuevaVenta();
    void imprimirVentas();
    void administrarUsuarios();
    // "SALIR": closes every screen without asking and ends the program; while a backup runs,
    // only once it has ended or been cancelled.
    void salir();
    // The program was asked to end from outside: as "SALIR", but a running backup is
    // cancelled (its half-written file removed) instead of waited for.
    void terminarPorSenal();

signals:
    // The program is ending through "SALIR" or the menu's frame.
    void saliendo();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    using Comando = void (Inicio::*)();

    void terminarPrograma();

    QHash<QObject *, Comando> m_comandos; // hot-spot -> its command
    QObject *m_pulsada = nullptr;         // hot-spot where the mouse button went down
    CopiaSeguridad *m_copia = nullptr;
    bool m_saliendo = false;
};
