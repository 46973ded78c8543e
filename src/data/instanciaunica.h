#pragma once

#include <QLockFile>
#include <QString>

// Nodrel runs once per account: two programs would share one private server and one till.
class InstanciaUnica {
public:
    explicit InstanciaUnica(const QString &carpeta);

    // False when another Nodrel of this account holds the lock.
    bool tomar();

private:
    QLockFile m_bloqueo;
};
