#pragma once

// Qt's own windows and buttons (the standard buttons of message boxes, the print preview, the
// printer choice) speak Spanish where Qt's translations are installed (Debian's
// qt6-translations-l10n). Installed once; later calls do nothing.
void instalarTraduccionesDeQt();
