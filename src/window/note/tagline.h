#pragma once

// One of the window's hidden lines, whose only use is the flag it carries:
// the note window records whether each display mode is shown in the Tag of
// two of these. Never drawn, so not a widget: a note has hundreds of
// siblings and each widget costs memory and start-up time.
struct TagLine {
    bool Tag = true;
};
