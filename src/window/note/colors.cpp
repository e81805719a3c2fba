/*
 * Converts between stored 32-bit colour values and QColor. System colours are looked up in the
 * application's palette at each call, so a changed theme shows at the next resolve.
 */
#include "window/note/colors.h"

#include <QApplication>
#include <QPalette>

bool Colors::isSystemColor(qint32 value)
{
    return (quint32(value) & 0x80000000u) != 0;
}

QColor Colors::resolve(qint32 value)
{
    const quint32 v = quint32(value);
    if (isSystemColor(value)) {
        const QPalette pal = QApplication::palette();
        // The low byte alone picks the role: 0x80000005 gives 5, the palette's Base. A number
        // without a case falls to Text.
        switch (v & 0xFFu) {
        case 1:  return pal.color(QPalette::Window);          // desktop
        case 2:  return pal.color(QPalette::Highlight);       // active caption
        case 4:  return pal.color(QPalette::Window);          // menu
        case 5:  return pal.color(QPalette::Base);            // window background
        case 6:  return pal.color(QPalette::Shadow);          // window frame
        case 7:  return pal.color(QPalette::WindowText);      // menu text
        case 8:  return pal.color(QPalette::Text);            // window text
        case 9:  return pal.color(QPalette::HighlightedText); // caption text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 16: return pal.color(QPalette::Dark);
        case 17: return pal.color(QPalette::PlaceholderText);
        case 18: return pal.color(QPalette::ButtonText);
        case 20: return pal.color(QPalette::Light);
        case 24: return pal.color(QPalette::ToolTipBase);
        case 23: return pal.color(QPalette::ToolTipText);
        default: return pal.color(QPalette::Text);
        }
    }
    // Red sits in the low byte: 0x000000FF is pure red, 0x00FF0000 pure blue.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

// Alpha is dropped and the top bit stays clear, so a resolved system colour passed here becomes a
// fixed one.
qint32 Colors::fromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}
