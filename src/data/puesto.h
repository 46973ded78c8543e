#pragma once

#include <QString>

// Who this copy of Nodrel is among those that share one database: this computer and, since
// Nodrel runs once per account and two accounts of one computer may point at one shared server,
// this account.
namespace Puesto {

// The account's system user name; empty when the system does not know it.
QString cuenta();

// This computer's host name, as the journal shows the workstation.
QString equipo();

// The computer and the account together ("caja-1/ana"): what a screen's open document belongs
// to, so that a start here takes back only what a screen of this very copy left taken.
QString identidad();

} // namespace Puesto
