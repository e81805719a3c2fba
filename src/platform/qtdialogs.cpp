/*
 * Shows Qt's font and colour dialogs over the active window and turns a cancelled one into an
 * empty optional, so the caller can tell it from a choice.
 */
#include "platform/qtplatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

std::optional<FontChoice> QtPlatform::chooseFont(const FontChoice &initial)
{
    QFont font(initial.name);
    // Qt refuses a point size of zero or less; the dialog then opens at the default size.
    if (initial.size > 0)
        font.setPointSizeF(initial.size);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    bool ok = false;
    // Only fonts that exist, and no effects (underline, strikeout, colour).
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow(), QString(),
                                              QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    if (!ok)
        return std::nullopt;
    return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
}

std::optional<QColor> QtPlatform::chooseColor(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // An invalid colour is how this dialog reports cancelling.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}
