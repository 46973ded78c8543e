#pragma once

// The pictures and the schema are built into the static library; a static library's
// resources must be registered by hand before the first use.
void inicializarRecursos();
