#pragma once

// The list of parts whose stock is below their minimum, printed from the catalogue so that the
// shop knows what to reorder: one line per part with its code, name and stock, under a heading
// with today's date (on plain paper, labelled columns with the minimum too, under the shop's
// heading). It reads the whole catalogue, whatever the screen shows.
namespace ListaFaltantes {

// Reads the parts and prints the list as one document. False when the server refused the
// query or the printer the document; the person has been told why.
bool imprimir();

} // namespace ListaFaltantes
