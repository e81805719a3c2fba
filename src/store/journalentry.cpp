/*
 * Turns a journal entry into bytes and back. The first line holds a fixed mark and a SHA-256
 * checksum of all that follows; then come named header lines, a blank line and the text as raw
 * UTF-8. Decoding checks the checksum before it reads any field, then needs all seven fields and
 * the exact text length, and gives nothing at all rather than a partly filled entry. Each string
 * value sits behind "=" in percent-encoding, so spaces and line ends can only be separators.
 */
#include "store/journalentry.h"

#include <QCryptographicHash>
#include <QList>

namespace {

const QByteArray kMagic = QByteArrayLiteral("PINVELO-JOURNAL 1");

// Every value goes on its line percent-encoded behind "=", so that a line
// end, a space or an empty value in it can never shift the fields.
QByteArray field(const QString &value)
{
    return '=' + value.toUtf8().toPercentEncoding();
}

// The "=" is required, so an empty value, written as "=" alone, stays distinct from a missing one.
std::optional<QString> unfield(const QByteArray &token)
{
    if (!token.startsWith('='))
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(token.mid(1)));
}

QByteArray checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray identityLine(const FileIdentity &id)
{
    return QByteArray::number(int(id.kind)) + ' ' + QByteArray::number(id.size) + ' '
        + QByteArray::number(id.mtimeNs) + ' ' + QByteArray::number(id.device) + ' '
        + QByteArray::number(id.inode) + ' ' + '=' + id.hash.toHex() + ' ' + field(id.path);
}

// Takes the seven parts in the order identityLine writes them. The kind is stored as its number,
// so the order of the enum's values is part of the format, and the range is checked before the
// cast. One bad part refuses the whole identity.
std::optional<FileIdentity> identityFrom(const QList<QByteArray> &parts)
{
    if (parts.size() != 7)
        return std::nullopt;
    bool ok[5] = {};
    FileIdentity id;
    const int kind = parts[0].toInt(&ok[0]);
    id.size = parts[1].toLongLong(&ok[1]);
    id.mtimeNs = parts[2].toLongLong(&ok[2]);
    id.device = parts[3].toULongLong(&ok[3]);
    id.inode = parts[4].toULongLong(&ok[4]);
    const std::optional<QString> path = unfield(parts[6]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]) || kind < 0 || kind > int(FileIdentity::Kind::Other)
        || !parts[5].startsWith('=') || !path)
        return std::nullopt;
    id.kind = FileIdentity::Kind(kind);
    id.hash = QByteArray::fromHex(parts[5].mid(1));
    id.path = *path;
    return id;
}

QByteArray lookLine(const FicheSettingsValues &look)
{
    QByteArray line;
    for (const auto &keyText : ficheSettingsToTexts(look))
        line += (line.isEmpty() ? "" : " ") + field(keyText.second);
    return line;
}

// The look's texts come back in the order the settings are written; they
// are read in the order of the keys' defaults.
std::optional<FicheSettingsValues> lookFrom(const QList<QByteArray> &parts)
{
    // Only the texts are stored, not their keys, so position decides which is which: the first
    // belongs to Fiche_top, while the reader wants PicBar_Visible first. Changing the order in
    // ficheSettingsToTexts would therefore misread entries already on disk.
    const auto written = ficheSettingsToTexts(FicheSettingsValues());
    if (parts.size() != written.size())
        return std::nullopt;
    QHash<QString, QString> byKey;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<QString> text = unfield(parts[i]);
        if (!text)
            return std::nullopt;
        byKey.insert(written[i].first, *text);
    }
    QStringList texts;
    for (const auto &keyDefault : ficheSettingsKeyDefaults())
        texts.append(byKey.value(keyDefault.first, keyDefault.second));
    return ficheSettingsFromTexts(texts);
}

} // namespace

bool JournalEntry::isNewNote() const
{
    return copyPath.isEmpty() && tag.trimmed().isEmpty();
}

QByteArray encodeJournalEntry(const JournalEntry &entry)
{
    const QByteArray text = entry.text.toUtf8();
    QByteArray body;
    body += "folder " + field(entry.notesFolder) + '\n';
    body += "tag " + field(entry.tag) + '\n';
    body += "copy " + field(entry.copyPath) + '\n';
    body += "identity " + identityLine(entry.identity) + '\n';
    // A plain count: it is written at exit() too, when the toolkit's date
    // formatting may already be gone.
    body += "written " + QByteArray::number(entry.written.toMSecsSinceEpoch()) + '\n';
    body += "look " + lookLine(entry.look) + '\n';
    // The length counts UTF-8 bytes, not characters: "é" counts as 2. The text is not encoded and
    // may hold blank lines of its own.
    body += "text " + QByteArray::number(text.size()) + "\n\n";
    body += text;
    return kMagic + ' ' + checksum(body) + '\n' + body;
}

std::optional<JournalEntry> decodeJournalEntry(const QByteArray &bytes)
{
    const qsizetype firstEnd = bytes.indexOf('\n');
    if (firstEnd < 0)
        return std::nullopt;
    const QByteArray first = bytes.left(firstEnd);
    const QByteArray body = bytes.mid(firstEnd + 1);
    if (first != kMagic + ' ' + checksum(body))
        return std::nullopt;
    // The first blank line is the end of the header, since encoded values cannot contain a line
    // end. Later ones belong to the text.
    const qsizetype headerEnd = body.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    JournalEntry entry;
    bool seen[7] = {};
    qint64 textSize = -1;
    for (const QByteArray &line : body.left(headerEnd).split('\n')) {
        QList<QByteArray> parts = line.split(' ');
        const QByteArray name = parts.takeFirst();
        // Set only for a line with a single well-formed value; a malformed folder, tag or copy
        // line matches no branch and its field stays unseen. Lines with unknown names are passed
        // over, and the order of the lines does not matter.
        std::optional<QString> value = parts.size() == 1 ? unfield(parts[0]) : std::nullopt;
        if (name == "folder" && value) {
            entry.notesFolder = *value, seen[0] = true;
        } else if (name == "tag" && value) {
            entry.tag = *value, seen[1] = true;
        } else if (name == "copy" && value) {
            entry.copyPath = *value, seen[2] = true;
        } else if (name == "identity") {
            const auto id = identityFrom(parts);
            if (!id)
                return std::nullopt;
            entry.identity = *id, seen[3] = true;
        } else if (name == "written" && parts.size() == 1) {
            bool ok = false;
            entry.written = QDateTime::fromMSecsSinceEpoch(parts[0].toLongLong(&ok), Qt::UTC);
            seen[4] = ok;
        } else if (name == "look") {
            const auto look = lookFrom(parts);
            if (!look)
                return std::nullopt;
            entry.look = *look, seen[5] = true;
        } else if (name == "text" && parts.size() == 1) {
            bool ok = false;
            textSize = parts[0].toLongLong(&ok);
            seen[6] = ok;
        }
    }
    // One missing field refuses the entry, so defaults left in the structure are never taken for
    // stored values.
    for (bool s : seen) {
        if (!s)
            return std::nullopt;
    }
    const QByteArray text = body.mid(headerEnd + 2);
    if (text.size() != textSize)
        return std::nullopt;
    entry.text = QString::fromUtf8(text);
    return entry;
}
