#pragma once

#include <QtGlobal>

// Asks the system to back the untouched memory of a large buffer with huge
// pages, before it is first filled: a fresh 20 MB buffer otherwise costs
// thousands of page faults, which took longer than the filling itself. Does
// nothing for small buffers or where huge pages are not offered.
void adviseHugePages(void *data, qsizetype bytes);
