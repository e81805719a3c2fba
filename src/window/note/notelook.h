#pragma once

#include <QString>
#include <QtGlobal>

class NoteText;
struct FicheSettingsValues;

// How a note's text is shown, as notes store it: the font by its parts, and
// the colours as 32-bit 00BBGGRR values (top bit set: a system colour, which
// follows the desktop's theme). Everything is read from and applied to the
// note's text area, which makes no editor for it.
class NoteLook {
public:
    // The colours of a note made afresh: yellow paper, the window-text colour.
    static constexpr qint32 InitialBackColor = 65535;
    static constexpr qint32 InitialForeColor = qint32(0x80000008u);

    // The text area is made after its window's parts: the look follows the
    // window's pointer to it.
    explicit NoteLook(NoteText *const &text) : m_text(text) {}

    // The setters answer false when the value is refused (a name no font
    // has, a size out of range), and then keep the previous one.
    QString fontName() const;
    bool setFontName(const QString &name);
    double fontSize() const;
    bool setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool bold);
    bool fontItalic() const;
    void setFontItalic(bool italic);
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 color);

    // A stored look, shown at once: one font and one palette, not one change
    // a value, since each change of font lays the text out again.
    void show(const FicheSettingsValues &values);
    void readInto(FicheSettingsValues &values) const;

private:
    void applyColors();

    NoteText *const &m_text;
    qint32 m_backColor = InitialBackColor;
    qint32 m_foreColor = InitialForeColor;
};
