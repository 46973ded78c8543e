#include "teclado.h"

#include <QTest>
#include <QWidget>

void teclear(QWidget *destino, const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(destino, char(c.unicode()));
            continue;
        }
        // A character beyond the first 65,536 (an emoji) is one key press carrying both
        // halves of its surrogate pair; a box ignores a lone half.
        const bool par =
            c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate();
        QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, texto.mid(i, par ? 2 : 1),
                            Qt::NoModifier);
        if (par)
            ++i;
    }
}
