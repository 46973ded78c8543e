#pragma once

// A test or a benchmark never writes to the person's own folders: the log, the settings, the
// documents the printer falls back to, caches. This points the home folder and the data,
// settings, cache, state and runtime folders at one temporary folder of this run, which goes
// when the program ends; the programs it runs (scripts, the server's tools) inherit them.
// Called first thing in main, before the QApplication is made, as Qt and the font library read
// them when they start.
void usarCarpetasPrivadas();
