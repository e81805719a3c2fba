// Which drawing of a picture a screen gets, from its device pixel ratio.
#include "platform/pictures.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    qreal ratio;
    PictureScale scale;
};

// The toolkit's ratios as desktops set them (Xft.dpi 96, 120, 144, 168,
// 192, 288), a ratio that misses by a rounding error, and those below 1.
const ScaleCase kScales[] = {
    {0.5, PictureScale::One},          {1.0, PictureScale::One},         {1.004, PictureScale::One},
    {1.25, PictureScale::OneAndAHalf}, {1.5, PictureScale::OneAndAHalf}, {1.5000001, PictureScale::OneAndAHalf},
    {1.75, PictureScale::Two},         {2.0, PictureScale::Two},         {3.0, PictureScale::Two},
};

TEST(PictureScale, EachScreenRatioGetsTheCoarsestDrawingAtLeastAsFineAsItself)
{
    for (const ScaleCase &c : kScales) {
        EXPECT_EQ(pictureScaleFor(c.ratio), c.scale) << "ratio " << c.ratio;
        EXPECT_GE(ratioOf(c.scale), std::min<qreal>(c.ratio, 2) - 0.01) << "a drawing coarser than the screen, at " << c.ratio;
    }
}

} // namespace
