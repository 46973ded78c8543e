#pragma once

#include "ui/common/ventanafija.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window: asks who is using the program before a guarded command of the menu and
// leaves that person's access group in `grupo`. Shown modally; each opening is a new window
// that reads the names again.
//
// While the table of users is empty (a fresh installation) the same window creates the
// first user, in the group "Admin", from the name and password typed, asking for the
// password twice; otherwise nobody could ever reach the user screen.
class Login : public VentanaFija<QDialog> {
    Q_OBJECT

public:
    static constexpr auto kNombre = "login";

    // Access group of the last login. Outlives the window: the menu reads it after closing.
    // "venta" when the menu loads and after "Cancelar"; a user without a group leaves it
    // empty, which opens nothing more than "venta" does.
    static inline QString grupo = QStringLiteral("venta");

    explicit Login(QWidget *padre = nullptr);

    // True while the window offers to create the first user.
    bool creaPrimerUsuario() const { return m_primerUsuario; }

private slots:
    void aceptar();
    void cancelar();

private:
    void cargarNombres();
    void mostrarModoPrimerUsuario(bool activo);
    void ingresar();
    void crearPrimerUsuario();
    void reemplazarPorHash(const QVariant &id, const QString &clave);

    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *Label9;
    QLineEdit *buscar1;
    QPushButton *Command1;
    QPushButton *Command3;

    // Shown only while there is no user yet.
    QLabel *m_aviso;
    QLabel *m_etiquetaConfirmacion;
    QLineEdit *m_confirmacion;

    bool m_primerUsuario = false;
};
