/*
 * Derives every line end from the container's inner size at the moment of the call, in twips.
 */
#include "about/cadre3d.h"

#include "about/linecontrol.h"
#include "about/twipsplaced.h"

void frame3D(const TwipsContainer &container, LineControl &left, LineControl &top, LineControl &bottom,
             LineControl &right)
{
    constexpr int Inset = 15;
    const int w = container.innerWidthTwips();
    const int h = container.innerHeightTwips();
    left.setEnds(Inset, Inset, Inset, h);
    top.setEnds(Inset, Inset, w, Inset);
    // With h at 1455 the bottom line lies at y = 1440.
    bottom.setEnds(Inset, h - Inset, w, h - Inset);
    right.setEnds(w - Inset, Inset, w - Inset, h);
}
