#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

#include <memory>

class NoteMenus;
class QCoreApplication;

// What every note window of the program shares: what one window learnt that
// the next ones use (the window manager's frame, whether a screen reader
// listens), the menus they all show, and the pictures drawn once for all
// of them. While it lives, a screen reader is told the notes' roles.
//
// It belongs to the application, made the first time a window asks for it,
// and goes before the application does. A test that wants a desk that has
// seen nothing yet throws the current one away (startAfresh).
class NoteDesk : public QObject {
    Q_OBJECT

public:
    static NoteDesk &of();
    static void startAfresh();
    ~NoteDesk() override;

    // The frame the window manager put around a note, once one was framed:
    // the notes after it are given their inner size before they are shown.
    QSize seenFrameExtra;

    // While on, every text area has its editor, those already drawn and
    // those made later: a screen reader reads and edits the editor, not a
    // drawing. On once a reader starts listening.
    bool editorsForEveryNote = false;

    // The one set of menus, while a note holds it.
    std::weak_ptr<NoteMenus> menus;

    // Bars at rest and scroll bars as drawn, by everything they look like.
    QHash<QString, QPixmap> menuBarLooks;
    QHash<QString, QPixmap> scrollBarLooks;
    // The parts of a note drawn once for all (window/note/keptlook.h).
    QHash<QString, QPixmap> partLooks;
    // A menu bar's sizes, by everything they depend on, and the words for
    // what the bars measured are.
    QHash<QString, QSize> menuBarSizes;
    QSet<QString> menuBarWords;

private:
    explicit NoteDesk(QCoreApplication *application);
    class ReaderWatch;
    std::unique_ptr<ReaderWatch> m_readerWatch;
};
