#pragma once

#include <cmath>

// Everything stored is in twips; Qt works in device-independent pixels
// (1/96 inch), which makes 15 twips to a pixel on any screen.
namespace Twips {
constexpr int PerPixel = 15;
inline int toPixels(double twips) { return int(std::lround(twips / PerPixel)); }
inline int fromPixels(int pixels) { return pixels * PerPixel; }
} // namespace Twips
