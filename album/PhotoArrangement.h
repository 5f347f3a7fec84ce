// The automatic arrangement "画面いっぱいに並べる": every pinned photo laid
// out without overlap to fill the screen, in rows of equal height whose
// widths follow each photo's ratio, an even gap between the photos and
// around them, in slot order; rows that cannot fill the screen exactly are
// centred.
#pragma once

#include "album/PhotoSlots.h"
#include "album/core/PhotoPanelGeometry.h"

// Places every panel in use (slot order) through its own size operations;
// gap: pixels between neighbouring panels' windows and between them and the
// screen's edges. Each picture keeps its base size's ratio and its percent
// becomes none. False, with nothing moved, when no panel is in use or the
// screen cannot hold them all with the gaps and their frames.
bool ArrangeToFill(const PhotoSlots& slots, PhotoSize screen, int gap);
