#include "window/note/notelook.h"

#include "store/fichesettings.h"
#include "window/note/colors.h"
#include "window/note/notetext.h"

#include <QFont>

QString NoteLook::fontName() const
{
    return m_text->font().family();
}

bool NoteLook::setFontName(const QString &name)
{
    if (!isUsableFontName(name))
        return false;
    QFont f = m_text->font();
    f.setFamily(name);
    m_text->setFont(f);
    return true;
}

double NoteLook::fontSize() const
{
    return m_text->font().pointSizeF();
}

bool NoteLook::setFontSize(double points)
{
    if (!isUsableFontSize(points))
        return false;
    QFont f = m_text->font();
    f.setPointSizeF(points);
    m_text->setFont(f);
    return true;
}

bool NoteLook::fontBold() const
{
    return m_text->font().bold();
}

void NoteLook::setFontBold(bool bold)
{
    QFont f = m_text->font();
    f.setBold(bold);
    m_text->setFont(f);
}

bool NoteLook::fontItalic() const
{
    return m_text->font().italic();
}

void NoteLook::setFontItalic(bool italic)
{
    QFont f = m_text->font();
    f.setItalic(italic);
    m_text->setFont(f);
}

void NoteLook::setBackColor(qint32 color)
{
    m_backColor = color;
    applyColors();
}

void NoteLook::setForeColor(qint32 color)
{
    m_foreColor = color;
    applyColors();
}

void NoteLook::applyColors()
{
    m_text->setColors(Colors::resolve(m_backColor), Colors::resolve(m_foreColor));
}

void NoteLook::show(const FicheSettingsValues &v)
{
    QFont font = m_text->font();
    if (isUsableFontName(v.fontName))
        font.setFamily(v.fontName);
    if (isUsableFontSize(v.fontSize))
        font.setPointSizeF(v.fontSize);
    font.setBold(v.fontBold);
    font.setItalic(v.fontItalic);
    m_text->setFont(font);
    m_backColor = v.backColor;
    m_foreColor = v.foreColor;
    applyColors();
}

void NoteLook::readInto(FicheSettingsValues &v) const
{
    v.fontName = fontName();
    v.fontSize = fontSize();
    v.fontBold = fontBold();
    v.fontItalic = fontItalic();
    v.backColor = m_backColor;
    v.foreColor = m_foreColor;
}
