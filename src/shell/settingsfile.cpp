#include "shell/settingsfile.h"

#include "shell/filehelpers.h"

#include <QFileInfo>

// The settings file as it stands. A missing file is an empty one; a file that
// exists but cannot be read must not be replaced by what we would build from
// nothing, so that is a failure.
bool SettingsFile::loadForWrite(QByteArray *bytes, bool *missing) const
{
    bytes->clear();
    *missing = false;
    if (readWholeFile(m_path, bytes))
        return true;
    bytes->clear();
    if (QFileInfo::exists(resolveFileName(m_path)))
        return false;
    *missing = true;
    return true;
}

bool SettingsFile::read(QByteArray *file)
{
    const Pending &p = m_pending;
    if (p.open && p.loaded && (p.changed || !p.missing)) {
        *file = p.bytes;
        return true;
    }
    Cached &c = m_cached;
    if (!c.open)
        return readWholeFile(m_path, file);
    if (!c.loaded) {
        c.present = readWholeFile(m_path, &c.bytes);
        c.loaded = true;
    }
    if (c.present)
        *file = c.bytes;
    return c.present;
}

// After a write, tried or done, the cached copy may no longer be the file.
void SettingsFile::dropCachedCopy()
{
    m_cached.loaded = false;
    m_cached.bytes.clear();
}

bool SettingsFile::store(qsizetype warnings, const EditFn &edit)
{
    Pending &p = m_pending;
    if (p.open) {
        if (!p.loaded) {
            if (!loadForWrite(&p.bytes, &p.missing))
                return false;
            p.loaded = true;
        }
        const Edit e = edit(&p.bytes, p.missing && !p.changed);
        if (e == Edit::Failed)
            return false;
        if (e == Edit::Changed) {
            p.changed = true;
            p.warnings += warnings;
            p.edits.append(edit);
        }
        return true;
    }
    QByteArray file;
    bool missing = false;
    if (!loadForWrite(&file, &missing))
        return false;
    const Edit e = edit(&file, missing);
    if (e == Edit::Failed)
        return false;
    if (e == Edit::Unchanged)
        return true;
    dropCachedCopy();
    return writeFileAtomically(m_path, file);
}

bool SettingsFile::openBatch()
{
    if (m_pending.open)
        return false;
    m_pending = Pending{};
    m_pending.open = true;
    return true;
}

qsizetype SettingsFile::closeBatch()
{
    const Pending done = std::move(m_pending);
    m_pending = Pending{};
    if (!done.changed)
        return 0;
    dropCachedCopy();
    // The edits again, on a fresh read: only the sections this batch changed
    // are replaced, whatever else the file came to hold meanwhile.
    QByteArray file;
    bool missing = false;
    if (!loadForWrite(&file, &missing))
        return done.warnings;
    bool changed = false;
    for (const EditFn &edit : done.edits)
        changed = edit(&file, missing && !changed) == Edit::Changed || changed;
    if (changed && !writeFileAtomically(m_path, file))
        return done.warnings;
    return 0;
}

bool SettingsFile::openCache()
{
    if (m_cached.open)
        return false;
    m_cached = Cached{};
    m_cached.open = true;
    return true;
}

void SettingsFile::closeCache()
{
    m_cached = Cached{};
}
