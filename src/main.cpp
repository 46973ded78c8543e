#include "ui/shell/arranque.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nodrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Nodrel"));
    Arranque arranque;
    if (!arranque.iniciar())
        return 1;
    return QApplication::exec();
}
