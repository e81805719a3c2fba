#include "window/note/notedesk.h"

#include "window/note/accessibility.h"
#include "window/note/notemenubar.h"
#include "window/note/notetext.h"

#include <QAccessible>
#include <QCoreApplication>

// A screen reader that starts listening after the notes were made finds
// their editors and their menu bars' titles made for it.
class NoteDesk::ReaderWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        NoteText::setEditorsForEveryNote(true);
        NoteMenuBar::makeEveryBarsTitles();
    }
};

NoteDesk::NoteDesk(QCoreApplication *application) : QObject(application), m_readerWatch(new ReaderWatch)
{
    QAccessible::installActivationObserver(m_readerWatch.get());
    installNoteAccessibility();
    // The pictures go while the application can still free them: its
    // children go only after its windowing has.
    qAddPostRoutine(&NoteDesk::startAfresh);
}

NoteDesk::~NoteDesk()
{
    QAccessible::removeActivationObserver(m_readerWatch.get());
    removeNoteAccessibility();
}

NoteDesk &NoteDesk::of()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (auto *desk = application->findChild<NoteDesk *>(QString(), Qt::FindDirectChildrenOnly))
        return *desk;
    return *new NoteDesk(application);
}

void NoteDesk::startAfresh()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        delete application->findChild<NoteDesk *>(QString(), Qt::FindDirectChildrenOnly);
}
