#include "ui/shell/arranque.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nodrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Nodrel"));
    // The desktop ties the windows to the menu entry, and shows its icon, by these names.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nodrel.Nodrel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("nodrel")));
    Arranque arranque;
    if (!arranque.iniciar())
        return 1;
    return QApplication::exec();
}
