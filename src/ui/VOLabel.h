// A small handle on one overlay text node: keeps the label's pixel offset,
// opacity and a free tag next to the text so that game code can move, fade
// and recycle labels without touching the text node itself.
#pragma once

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Overlay.h"

#include <memory>
#include <string>

namespace cl {

class Node;

class VOLabel {
public:
    Ref<Node> self;
    int iTag = 0;  // the owner's: the arena uses 0 free, 1 in use
    Vec2 position{0, 0};
    int opacity = 255;
    bool active = true;

    // z is accepted for the callers' sake and ignored.
    void VOLabelInitilize(Node* node, float x, float y, float z, const std::string& text, float size);
    void setString(const std::string& text);
    void setPosition(float x, float y);
    void setAnchor(TextAnchor anchor);
    void setAlignment(TextAlignment alignment);
    void setColor(float r, float g, float b, float a);
    void setOpacity(float value);
    void setShadowColor(float r, float g, float b, float a);
    void setFont(std::shared_ptr<Font> font);
    void setActive(bool flag);

private:
    OverlayText* Text() const;
};

}  // namespace cl
