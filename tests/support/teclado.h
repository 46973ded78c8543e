#pragma once

#include <QString>

class QWidget;

// Types a text key by key, as a person would. QTest::keyClicks() knows only printable ASCII;
// any other character (an accented letter, ñ, €) arrives as a key press carrying its text, as a
// keyboard with that character, or with dead keys, sends it.
void teclear(QWidget *destino, const QString &texto);
