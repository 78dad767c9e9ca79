/*
 * Drives one overlay text through a handle. Each setter looks the text up again through self, so
 * without a node or an overlay text the text change is skipped, while position, opacity and active
 * are still recorded on the handle. VOLabelInitilize has to come first, as it binds the node and
 * resets the style.
 */
#include "ui/VOLabel.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Component.h"

namespace cl {

OverlayText* VOLabel::Text() const {
    Node* n = self.Get();
    return n ? n->GetComponent<OverlayText>() : nullptr;
}

void VOLabel::VOLabelInitilize(Node* node, float x, float y, float z, const std::string& text, float size) {
    (void)z;
    self = node;
    position = {x, y};
    // Text() goes through self, so self must be set before this call.
    OverlayText* t = Text();
    if (!t) {
        Log::Write("VOLabel: node \"" + (node ? node->Name() : std::string("none")) + "\" has no overlay text");
        iTag = 0;
        opacity = 255;
        return;
    }
    t->text = text;
    // The fraction is dropped: 18.7 becomes 18.
    t->fontSize = static_cast<int>(size);
    t->anchor = TextAnchor::MiddleRight;
    t->alignment = TextAlignment::Right;
    t->fontStyle = FontStyle::Bold;
    t->color = Color::White();
    t->pixelOffset = position;
    iTag = 0;
    opacity = static_cast<int>(t->color.a) * 255;
}

void VOLabel::setString(const std::string& text) {
    if (auto* t = Text()) t->text = text;
}

void VOLabel::setPosition(float x, float y) {
    position = {x, y};
    if (auto* t = Text()) t->pixelOffset = position;
}

void VOLabel::setAnchor(TextAnchor anchor) {
    if (auto* t = Text()) t->anchor = anchor;
}

void VOLabel::setAlignment(TextAlignment alignment) {
    if (auto* t = Text()) t->alignment = alignment;
}

void VOLabel::setColor(float r, float g, float b, float a) {
    if (auto* t = Text()) t->color = Color{r, g, b, a};
}

// Takes 0 to 255 and does not clamp. The fraction is cut before the division, so 127.9 is stored
// as 127 and gives an alpha of about 0.498.
void VOLabel::setOpacity(float value) {
    opacity = static_cast<int>(value);
    if (auto* t = Text()) t->color.a = static_cast<float>(opacity) / 255.0f;
}

void VOLabel::setShadowColor(float r, float g, float b, float a) {
    (void)r;
    (void)g;
    (void)b;
    (void)a;
}

void VOLabel::setFont(std::shared_ptr<Font> font) {
    if (auto* t = Text()) t->font = std::move(font);
}

void VOLabel::setActive(bool flag) {
    active = flag;
    if (Node* n = self.Get()) n->SetActive(flag);
}

}  // namespace cl
