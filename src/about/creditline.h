#pragma once

#include <QString>

// The credit line of the About box: one line of 23 characters, picked one by
// one from an alphabet assembled at run time, so that it never stands whole
// in the program.
QString buildCreditLine();
