#pragma once

#include "window/note/tagline.h"

#include <QWidget>

class QLabel;

// A note's status line, `StatutBar`: one label, `LblStatut`, across it. In
// the context-help mode it tells what lies under the mouse; otherwise it
// shows the date, centred. Whether the mode is on is recorded in the Tag of
// `Aide_Stat_visible`, which the line keeps.
class NoteStatusLine : public QWidget {
public:
    NoteStatusLine(QWidget *parent, const QFont &font);

    QLabel *label() const { return m_label; }
    TagLine *helpTag() { return &m_helpTag; }

    // Every text of the line goes through here. A screen reader knows the
    // line by its name, and hears what it says as its description, told
    // afresh at each change.
    void showHint(const QString &text);

    // The context-help mode on (the typing hint, left-aligned) or off (the
    // given date, centred), recorded in the Tag.
    void showHelpMode(bool on, const QString &date);
    bool helpModeShown() const { return m_helpTag.Tag; }
    // A hint for what lies under the mouse: shown only in the help mode.
    void hintIfHelpMode(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label;
    TagLine m_helpTag;
};
