// Where the level's message line sits and how large it is drawn, so that it
// stays inside the room it is shown in, in either language and on any
// screen: over the pause panel, over the bot explanation's panel, or on the
// open screen.
#pragma once

#include "platform/Overlay.h"

namespace cl {

// On `panel` (the pause panel, resting at the bottom of its drop, with the
// line at the middle of the screen): centred on the panel, above its buttons.
// With no panel: as placed, made no larger than the screen leaves it room for.
void FitMessage(OverlayText& t, const OverlayImage* panel);
// The bot explanation on its panel: from the panel's left edge, or from its
// right edge when the text reads right to left.
void FitPanelText(OverlayText& t, const OverlayImage& panel);

}  // namespace cl
