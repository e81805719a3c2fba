#pragma once

class LineControl;
class TwipsContainer;

// Lays four lines along the edges of a container, one twip-pixel in, so that
// two light and two dark lines make the panel look raised. With W and H the
// container's inner size: left (15,15)-(15,H), top (15,15)-(W,15),
// bottom (15,H-15)-(W,H-15), right (W-15,15)-(W-15,H).
void frame3D(const TwipsContainer &container, LineControl &left, LineControl &top, LineControl &bottom,
             LineControl &right);
