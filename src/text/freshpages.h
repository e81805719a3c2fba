#pragma once

#include <QtGlobal>

// Has the system map the untouched memory of a large buffer in one call,
// before it is first filled: a fresh 20 MB buffer otherwise costs thousands
// of page faults, which took longer than the filling itself. Ordinary pages:
// asking for huge ones instead had the system compact its memory first
// whenever none was free, a pause of tens of milliseconds on a machine busy
// with other work, where it had saved a few. Does nothing for small buffers
// or where the system cannot.
void populateFreshPages(void *data, qsizetype bytes);
