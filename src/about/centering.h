#pragma once

#include "about/twipsplaced.h"

// Centring helpers of the About window. Integer division as the program has
// always done it: operands rounded half to even, remainder dropped.

// Centres the control in the container both ways:
// left = (container width - control width) \ 2, top likewise with heights.
void centerInside(const TwipsContainer &container, TwipsPlaced &control);

// Centres the control across the window's inner width; its top stays.
void centerHorizontally(const TwipsContainer &window, TwipsPlaced &control);
