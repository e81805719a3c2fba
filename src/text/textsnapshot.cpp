/*
 * Replays the edits over the base in plain-block form, then checks the resulting length.
 */
#include "text/textsnapshot.h"

#include "text/noteform.h"

std::optional<QString> TextSnapshot::plainText() const
{
    std::optional<QString> text = applyEdits(baseIsPlain ? base : plainBlocksOf(base), edits);
    if (text && text->size() != length)
        return std::nullopt;
    return text;
}
