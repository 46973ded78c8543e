#pragma once

#include <QObject>

// Says that stored work orders changed: an order edited, finished or delivered from a screen
// other than the list that shows it. The order list listens and reads its rows again; the
// screens that change orders tell it here without knowing whether a list is open.
class CambiosOrdenes : public QObject {
    Q_OBJECT

public:
    static CambiosOrdenes &instancia();

    // Called once a change to one or more orders is stored.
    static void avisar();

signals:
    void ordenesCambiadas();

private:
    CambiosOrdenes() = default;
};
