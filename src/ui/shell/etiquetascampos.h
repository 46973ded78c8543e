#pragma once

// Hands every room's field labels to the error texts (registrarCampos()), so that a database
// error names a field as the screen labels it. Called at start-up, before the first statement
// runs.
void registrarEtiquetasDeCampos();
