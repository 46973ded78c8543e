#include "ui/shell/comandosprotegidos.h"

namespace ComandosProtegidos {

void buscarOrdenDeTrabajo(QWidget *) {}

void stockDeRepuestos(QWidget *) {}

void administracionDeUsuarios(QWidget *) {}

} // namespace ComandosProtegidos
