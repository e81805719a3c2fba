#pragma once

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

    QString tag() const override { return m_tag; }
    void setTag(const QString &tag) override { m_tag = tag; }
    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override { m_caption = caption; }
    QString fichePath() const override { return m_fichePath; }
    void setFichePath(const QString &path) override { m_fichePath = path; }

    QString ficheText() const override { return m_text; }
    void setFicheText(const QString &text) override
    {
        m_text = text;
        m_dirty = true;
    }
    bool isDirty() const override { return m_dirty; }
    void setDirty(bool dirty) override { m_dirty = dirty; }
    bool unreadableFile() const override { return m_unreadable; }
    void setUnreadableFile(bool unreadable) override { m_unreadable = unreadable; }
    FileIdentity fileIdentity() const override { return m_identity; }
    void setFileIdentity(const FileIdentity &identity) override { m_identity = identity; }
    QString copyFilePath() const override { return m_copyPath; }
    void setCopyFilePath(const QString &path) override { m_copyPath = path; }

    int topTwips() const override { return m_top; }
    int leftTwips() const override { return m_left; }
    int widthTwips() const override { return m_width; }
    int heightTwips() const override { return m_height; }
    void setTopTwips(int v) override { m_top = v; }
    void setLeftTwips(int v) override { m_left = v; }
    void setWidthTwips(int v) override { m_width = v; }
    void setHeightTwips(int v) override { m_height = v; }
    void keepOnScreen() override { ++keepOnScreenCalls; }

    QString fontName() const override { return m_fontName; }
    bool setFontName(const QString &name) override
    {
        if (name.trimmed().isEmpty())
            return false;
        m_fontName = name;
        return true;
    }
    double fontSize() const override { return m_fontSize; }
    bool setFontSize(double points) override
    {
        if (!(points > 0 && points <= 1000))
            return false;
        m_fontSize = points;
        return true;
    }
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool bold) override { m_bold = bold; }
    bool fontItalic() const override { return m_italic; }
    void setFontItalic(bool italic) override { m_italic = italic; }
    qint32 backColor() const override { return m_back; }
    void setBackColor(qint32 c) override { m_back = c; }
    qint32 foreColor() const override { return m_fore; }
    void setForeColor(qint32 c) override { m_fore = c; }

    bool toolbarVisible() const override { return m_toolbar; }
    void setToolbarVisible(bool visible) override { m_toolbar = visible; }
    void setHelpItemChecked(bool checked) override { helpItemChecked = checked; }
    void setToolbarItemChecked(bool checked) override { toolbarItemChecked = checked; }

    bool helpModeShown() const override { return m_helpShown; }
    bool menusModeShown() const override { return m_menusShown; }
    int helpMode() const { return m_helpMode; }
    void setHelpMode(int mode) override { m_helpMode = mode; }
    int menusMode() const { return m_menusMode; }
    void setMenusMode(int mode) override { m_menusMode = mode; }
    int toolbarMode() const { return m_toolbarMode; }
    void setToolbarMode(int mode) override { m_toolbarMode = mode; }

    void showHelpMode(bool on) override { m_helpShown = on; }
    void showMenusMode(bool on) override { m_menusShown = on; }
    void layoutFiche() override { ++layoutCalls; }

    bool helpItemChecked = true;
    bool toolbarItemChecked = true;
    int keepOnScreenCalls = 0;
    int layoutCalls = 0;

    // Design values of a new note window.
    QString m_tag;
    QString m_caption;
    QString m_fichePath;
    QString m_text;
    bool m_dirty = false;
    bool m_unreadable = false;
    FileIdentity m_identity;
    QString m_copyPath;
    int m_top = 1365, m_left = 2490, m_width = 6195, m_height = 3300;
    QString m_fontName = QStringLiteral("MS Sans Serif");
    double m_fontSize = 8.25;
    bool m_bold = false, m_italic = false;
    qint32 m_back = 65535;
    qint32 m_fore = qint32(0x80000008u);
    bool m_toolbar = true;
    bool m_helpShown = true;
    bool m_menusShown = true;
    int m_helpMode = 0, m_menusMode = 0, m_toolbarMode = 0;
};

using FakeFicheView = FakeViewOf<FicheView>;
