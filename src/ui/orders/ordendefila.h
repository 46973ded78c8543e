#pragma once

#include "data/ordenlistada.h"

class Grilla;

// The order of a row of the order list, read from its cells.
OrdenListada ordenDeFila(const Grilla &grilla, int fila);
