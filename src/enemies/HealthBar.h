// The health bar over a soldier or a machine: a node whose local x scale is
// the health left, under a frame (its parent) that shows while it is hurt.
#pragma once

#include "platform/Node.h"

namespace cl::healthbar {

// Shows or hides the bar's frame; nothing without a bar or a frame.
void ShowFrame(const Ref<Node>& bar, bool on);
// Takes one hit's width off the bar.
void Shrink(const Ref<Node>& bar, float width);

}  // namespace cl::healthbar
