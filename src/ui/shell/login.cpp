#include "ui/shell/login.h"

Login::Login(QWidget *padre) : QDialog(padre)
{
    setObjectName(kNombre);
}
