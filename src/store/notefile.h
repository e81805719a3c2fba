#pragma once

#include "shell/fileidentity.h"

#include <QString>

// The note file a note window stands for, as a value: a numbered note
// ("PINVL" + number + ".TXT" in the program's folder), a copy of a note file
// that has no number of its own, a new note that has no file yet, or the
// mark of a window whose close has been handled. With it go what the window
// knows of that file: whether it could be read, and what it was when the
// window last read or wrote it.
//
// Every spelling of a note file's name, of its settings section and of the
// handled mark is here and nowhere else.
class NoteFile {
public:
    // A new note: no number and no file; storing it gives it a number.
    NoteFile() = default;
    // The note of a number as a window holds it, which may carry spaces
    // (" 3", the number a store gives) or leading zeros ("007", as a file
    // name spells it).
    static NoteFile numbered(const QString &number);
    // A copy of a note file (isCopyName), by its full path. It owns no
    // number: storing it gives it one, and the copy then goes.
    static NoteFile copyAt(const QString &path);
    // A window whose close has been handled: it stands for no file any more.
    static NoteFile handled();
    // The note a window's Tag names ("", a number, or the handled mark "OK"),
    // with the copy it shows when the Tag is empty.
    static NoteFile fromTag(const QString &tag, const QString &copyPath = QString());

    // ---- names ----
    // The search mask of the note files.
    static QString mask();
    // Whether the mask takes the name: the prefix, anything, the suffix, in
    // any letter case.
    static bool isNoteFileName(const QString &fileName);
    // The note number of a file name: the text after the prefix up to the
    // first ".", trimmed of spaces. "PINVL007.TXT" gives "007".
    static QString numberOfName(const QString &fileName);
    // Whether a name of the mask is a copy of a note file rather than one: a
    // name that the number read from it does not give back ("PINVL1
    // (copie).TXT", "PINVL1.sync-conflict-20261213-101010-ABCDEFG.TXT",
    // "PINVL.TXT"). A copy is never taken for the note of that number.
    static bool isCopyName(const QString &fileName);
    // The note file of a listed name of the folder: a copy or a numbered note.
    static NoteFile ofListedName(const QString &folder, const QString &fileName);

    bool isNew() const { return m_kind == Kind::New; }
    bool hasNumber() const { return m_kind == Kind::Numbered; }
    bool isCopy() const { return m_kind == Kind::Copy; }
    bool isHandled() const { return m_kind == Kind::Handled; }

    // The number as held (" 3", "007"); empty without one.
    QString number() const { return hasNumber() ? m_number : QString(); }
    // The window's Tag: "" (no number), the number as held, or "OK".
    QString tag() const;
    // The copy's full path; empty for anything but a copy.
    QString copyPath() const { return isCopy() ? m_copyPath : QString(); }

    // "PINVL3.TXT" for a numbered note (the number trimmed of spaces), the
    // copy's own name for a copy, empty otherwise.
    QString fileName() const;
    // The file name without its suffix ("PINVL3"); empty without a number.
    QString stem() const;
    // The file's full path in the program's folder (a copy's own path);
    // empty for a new note and a handled window.
    QString path(const QString &folder) const;

    // The section a store writes the note's settings to: the number read as
    // a number and written back in plain decimal, so " 3" and "03" both go
    // to fiche3. A fraction that only a hand-made name could carry is
    // rounded. Empty without a number.
    QString section() const;
    // The section as the number is spelt, trimmed of spaces ("fiche007"):
    // the one a restore reads and an erase of the note clears. Empty without
    // a number.
    QString sectionToErase() const;

    // Whether the file could not be read when the window opened it: such a
    // window never deletes or overwrites it.
    bool unreadable() const { return m_unreadable; }
    void setUnreadable(bool unreadable) { m_unreadable = unreadable; }
    // What the file was when the window last read or wrote it (Unknown: it
    // never did).
    FileIdentity identity() const { return m_identity; }
    void setIdentity(const FileIdentity &identity) { m_identity = identity; }

    bool operator==(const NoteFile &) const = default;

private:
    enum class Kind { New, Numbered, Copy, Handled };
    Kind m_kind = Kind::New;
    QString m_number;
    QString m_copyPath;
    bool m_unreadable = false;
    FileIdentity m_identity;
};
