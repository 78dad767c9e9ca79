// Overlay texts in the interface language, sized to fit the room they have.
#pragma once

#include "platform/Overlay.h"

#include <string>

namespace cl {

// Gives the text the wording of `english` in the interface language, read
// right to left in Arabic.
void SetWording(OverlayText& t, const std::string& english);
// Whether the interface reads right to left.
bool WordingRightToLeft();
// The largest font size, at most `wanted`, at which the text as it stands
// (its font, style and line spacing) measures within `room`; never below
// `smallest`, so a text in too small a room stays readable rather than vanishing.
int FitFontSize(const OverlayText& t, int wanted, Vec2 room, int smallest = 6);

}  // namespace cl
