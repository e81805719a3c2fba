#pragma once

#include "shell/appstate.h"
#include "store/fichefiles.h"
#include "store/ficheview.h"

#include <QWidget>

// A note window reduced to its recorded state, for the store's tests.
// Widget behaviour is tested on the real Feuille1 elsewhere. View is the
// interface the fake stands for: the store's FicheView here, an interface
// built on it in the tests of a layer above (which add what it declares).
template <class View>
class FakeViewOf : public QWidget, public View {
public:
    QWidget *asWidget() override { return this; }

    NoteFile noteFile() const override { return m_file; }
    void setNoteFile(const NoteFile &file) override { m_file = file; }
    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override { m_caption = caption; }

    QString ficheText() const override { return m_text; }
    void setFicheText(const QString &text) override
    {
        m_text = text;
        m_dirty = true;
    }
    bool isDirty() const override { return m_dirty; }
    void setDirty(bool dirty) override { m_dirty = dirty; }

    FicheSettingsValues ficheSettings() const override
    {
        FicheSettingsValues v;
        v.helpMode = m_helpShown ? -1 : 0;
        v.menusMode = m_menusShown ? -1 : 0;
        v.toolbarMode = m_toolbar ? -1 : 0;
        v.top = m_top;
        v.left = m_left;
        v.width = m_width;
        v.height = m_height;
        v.fontName = m_fontName;
        v.fontSize = m_fontSize;
        v.fontBold = m_bold;
        v.fontItalic = m_italic;
        v.backColor = m_back;
        v.foreColor = m_fore;
        return v;
    }
    void showFicheSettings(const FicheSettingsValues &v) override
    {
        shownSettings = v;
        ++showSettingsCalls;
        m_toolbar = toolbarItemChecked = v.toolbarMode != 0;
        m_helpShown = helpItemChecked = v.helpMode != 0;
        m_menusShown = v.menusMode != 0;
        m_top = v.top;
        m_left = v.left;
        m_width = v.width;
        m_height = v.height;
        m_fontName = v.fontName;
        m_fontSize = v.fontSize;
        m_bold = v.fontBold;
        m_italic = v.fontItalic;
        m_back = v.backColor;
        m_fore = v.foreColor;
    }
    void keepOnScreen() override { ++keepOnScreenCalls; }
    void layoutFiche() override { ++layoutCalls; }

    int topTwips() const { return m_top; }
    int leftTwips() const { return m_left; }
    int widthTwips() const { return m_width; }
    int heightTwips() const { return m_height; }

    FicheSettingsValues shownSettings; // the values last shown
    int showSettingsCalls = 0;
    bool helpItemChecked = true;
    bool toolbarItemChecked = true;
    int keepOnScreenCalls = 0;
    int layoutCalls = 0;

    // Design values of a new note window.
    NoteFile m_file;
    QString m_caption;
    QString m_text;
    bool m_dirty = false;
    int m_top = 1365, m_left = 2490, m_width = 6195, m_height = 3300;
    QString m_fontName = QStringLiteral("MS Sans Serif");
    double m_fontSize = 8.25;
    bool m_bold = false, m_italic = false;
    qint32 m_back = 65535;
    qint32 m_fore = qint32(0x80000008u);
    bool m_toolbar = true;
    bool m_helpShown = true;
    bool m_menusShown = true;
};

using FakeFicheView = FakeViewOf<FicheView>;

// The note file of a name in the program's folder, as a restore takes it.
inline NoteFile noteFileNamed(const AppState &app, const QString &name)
{
    return NoteFile::ofListedName(app.place.folder(), name);
}

// Reads the note file of the name into the window, which then stands for it.
inline bool readNoteFile(AppState &app, const QString &name, FicheView &window)
{
    window.setNoteFile(noteFileNamed(app, name));
    return readFicheText(app, window);
}
