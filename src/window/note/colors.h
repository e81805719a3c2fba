#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are kept as the 32-bit values the notes store: 00BBGGRR, or, with
// the top bit set, the number of a system colour, resolved here through the
// palette so that a system colour follows the desktop's theme.
namespace Colors {
QColor resolve(qint32 value);
qint32 fromColor(const QColor &color);
bool isSystemColor(qint32 value);
} // namespace Colors
