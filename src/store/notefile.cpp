/*
 * Turns a Tag, a number or a listed file name into one value, then spells file names, paths and
 * settings sections from it. The factories set a kind and at most the one field that goes with it,
 * and the accessors branch on that kind. A number is held as given and trimmed only where a name
 * or section is built, so tag() returns it unchanged.
 */
#include "store/notefile.h"

#include "text/numbers.h"
#include "text/textrules.h"

#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("PINVL");
const QString kSuffix = QStringLiteral(".TXT");
const QString kHandled = QStringLiteral("OK");
const QString kSection = QStringLiteral("fiche");

QString fileNameOfNumber(const QString &number)
{
    return kPrefix + TextRules::trimSpaces(number) + kSuffix;
}

} // namespace

NoteFile NoteFile::numbered(const QString &number)
{
    NoteFile file;
    file.m_kind = Kind::Numbered;
    file.m_number = number;
    return file;
}

NoteFile NoteFile::copyAt(const QString &path)
{
    NoteFile file;
    file.m_kind = Kind::Copy;
    file.m_copyPath = path;
    return file;
}

NoteFile NoteFile::handled()
{
    NoteFile file;
    file.m_kind = Kind::Handled;
    return file;
}

NoteFile NoteFile::fromTag(const QString &tag, const QString &copyPath)
{
    // The mark has to be tested first: any other text that is not empty is taken as a number, and
    // copyPath then has no say.
    if (tag == kHandled)
        return handled();
    if (!tag.isEmpty())
        return numbered(tag);
    return copyPath.isEmpty() ? NoteFile() : copyAt(copyPath);
}

QString NoteFile::mask()
{
    return kPrefix.toLower() + QLatin1Char('*') + kSuffix;
}

bool NoteFile::isNoteFileName(const QString &name)
{
    return name.size() >= kPrefix.size() + kSuffix.size() && name.startsWith(kPrefix, Qt::CaseInsensitive)
        && name.endsWith(kSuffix, Qt::CaseInsensitive);
}

QString NoteFile::numberOfName(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    // The prefix is cut off by length without being checked, so the name must already have passed
    // isNoteFileName.
    return TextRules::trimSpaces(stem.mid(kPrefix.size()));
}

bool NoteFile::isCopyName(const QString &fileName)
{
    const QString name = TextRules::trimSpaces(fileName);
    if (!isNoteFileName(name))
        return false;
    const QString number = numberOfName(name);
    if (number.isEmpty() || !TextRules::isAllDigits(number))
        return true;
    // "PINVL1.old.TXT" reads as 1, which spells PINVL1.TXT: a copy. "pinvl007.txt" spells itself
    // back, letter case aside: a note.
    return name.compare(fileNameOfNumber(number), Qt::CaseInsensitive) != 0;
}

NoteFile NoteFile::ofListedName(const QString &folder, const QString &fileName)
{
    const QString name = TextRules::trimSpaces(fileName);
    // The name must match the mask, since isCopyName also answers false for names outside it. The
    // folder must end with its separator.
    return isCopyName(name) ? copyAt(folder + name) : numbered(numberOfName(name));
}

QString NoteFile::tag() const
{
    switch (m_kind) {
    case Kind::Numbered:
        return m_number;
    case Kind::Handled:
        return kHandled;
    case Kind::New:
    case Kind::Copy:
        break;
    }
    return QString();
}

QString NoteFile::fileName() const
{
    if (hasNumber())
        return fileNameOfNumber(m_number);
    if (isCopy())
        return QFileInfo(m_copyPath).fileName();
    return QString();
}

QString NoteFile::stem() const
{
    return hasNumber() ? kPrefix + TextRules::trimSpaces(m_number) : QString();
}

QString NoteFile::path(const QString &folder) const
{
    if (hasNumber())
        return folder + fileNameOfNumber(m_number);
    return copyPath();
}

QString NoteFile::section() const
{
    if (!hasNumber())
        return QString();
    // "007" gives fiche7 here, but fiche007 in sectionToErase.
    return kSection
        + QString::number(Numbers::roundHalfEven(Numbers::parseLeading(TextRules::trimSpaces(m_number))));
}

QString NoteFile::sectionToErase() const
{
    return hasNumber() ? kSection + TextRules::trimSpaces(m_number) : QString();
}
