/*
 * Splits the space left over in a container evenly around a control, whose size stays.
 */
#include "about/centering.h"

#include "text/numbers.h"

void centerInside(const TwipsContainer &container, TwipsPlaced &control)
{
    // Negative for a control wider than its container.
    const int left = int(Numbers::intDiv(container.innerWidthTwips() - control.widthTwips(), 2));
    const int top = int(Numbers::intDiv(container.innerHeightTwips() - control.heightTwips(), 2));
    control.setGeometryTwips(left, top, control.widthTwips(), control.heightTwips());
}

void centerHorizontally(const TwipsContainer &window, TwipsPlaced &control)
{
    // 225 twips left over give 112, not 112.5.
    control.setLeftTwips(int(Numbers::intDiv(window.innerWidthTwips() - control.widthTwips(), 2)));
}
