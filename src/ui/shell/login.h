#pragma once

#include <QDialog>
#include <QString>

// The login window: asks who is using the program before a guarded command of the menu.
class Login : public QDialog {
    Q_OBJECT

public:
    static constexpr auto kNombre = "login";

    // Access group of the last login. Outlives the window: the menu reads it after closing.
    static inline QString grupo = QStringLiteral("venta");

    explicit Login(QWidget *padre = nullptr);
};
