#pragma once

#include "window/note/tagline.h"

#include <QMenuBar>
#include <QStringList>

#include <functional>

// A note's menu bar. At rest (no title highlighted) every note of one width
// shows the same seven titles in the same colours, and drawing them through
// the style, each title's text shaped again, is a good share of what
// showing a note costs: the bar at rest is drawn once for all of them and
// kept. A highlighted title, an open menu or a keyboard walk along the bar
// is drawn by the menu bar itself, as always.
//
// Its size is the same story: the toolkit answers the window's layout by
// shaping every title again at each question, several times for each note
// shown. Every bar of the same titles in the same font and style has the
// same size, so the answers are worked out once and kept for all of them.
// Where each title lies, which the bar needs for the mouse and the keys, it
// still works out itself: once it is shown in the active window, or, in a
// note shown behind the others, once its window is first active or the
// bar first used (its Alt keys serve only in the active window).
//
// Its titles themselves wait too. Seven titles, each an object of the
// toolkit's with its connections, its properties and the bar's records of
// it, are the largest share of what a note holds beyond its pixels, and a
// note shown behind the others may never be used. So the bar is handed the
// titles' captions and a way to make them: it looks and measures as though
// they were there (the captions name the look and the sizes that every bar
// alike shares), and makes them when first needed: its window active, the
// mouse or a key on the bar, a look or a size not kept yet, or a screen
// reader listening.
class NoteMenuBar : public QMenuBar {
public:
    explicit NoteMenuBar(QWidget *parent = nullptr) : QMenuBar(parent) {}

    using TitleMaker = std::function<void(NoteMenuBar &)>;
    // The captions of the titles `make` will put on the bar, in order, each
    // visible and enabled, with no picture.
    void putTitlesWhenNeeded(const QStringList &captions, TitleMaker make);
    bool titlesMade() const { return !m_makeTitles; }
    void makeTitles() const;
    // The titles, made first if they were waiting.
    QList<QAction *> titles() const;
    // A screen reader has started listening: it reads every bar's titles.
    static void makeEveryBarsTitles();

    // The bar shown or hidden (Escape, F11), recorded in the Tag of
    // `Menus_visibles`, which the bar keeps.
    void setShown(bool shown);
    bool shown() const { return m_shownTag.Tag; }
    TagLine *shownTag() { return &m_shownTag; }

    // The looks kept so far, and forgetting them (the next bars at rest are
    // drawn afresh and kept again).
    static int keptLooks();
    static void forgetLooks();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A title added, changed or taken away, another font or style: the
    // words the sizes are kept under are made again.
    void actionEvent(QActionEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Everything the bar at rest looks like, as text.
    QString looksKey() const;
    // Everything the bar's size depends on, as text, after what is asked.
    QString sizeKey(QChar question, int width) const;
    void addTitles(QString &key) const;
    int parentWidth() const;
    // Whether the titles fit the bar, with no overflow button.
    bool titlesFit() const;
    // Draws the bar as it stands into the kept looks.
    void keepLook(const QString &key);

    // What the titles will be, until they are made.
    mutable TitleMaker m_makeTitles;
    mutable QStringList m_waitingCaptions;
    bool m_drawingOnce = false;
    mutable QString m_measuredAs;
    // The toolkit has placed the titles for a size asked before the bar
    // showed: they are placed again as it shows.
    mutable bool m_placedHidden = false;
    // Shown behind the others: the titles are placed when its window is
    // first active.
    bool m_placeWhenActive = false;
    TagLine m_shownTag;
};
