/*
 * Builds the instruction screen and keeps it laid out over the overlay. BuildInstructionScreen
 * creates a dimming picture with a panel, a title, a footer and five icon-and-text rows as
 * children, and stores references to them in an InstructionLayout. At Start that behaviour fills
 * in the wording and then places the parts; Update places them again when the overlay's area
 * changes size. A tap is handled by the InstructionScreen behaviour on the same node, which
 * disables the picture, and Update takes that as the sign to hide the children.
 */
#include "level/InstructionPanel.h"

#include "level/LevelFlow.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "shell/Monitor.h"
#include "ui/OverlayWording.h"

#include <algorithm>
#include <string>

namespace cl {

namespace {

constexpr int kRows = 5;

struct Row {
    const char* touchPicture;
    const char* touchLine;
    const char* deskPicture;
    const char* deskLine;
};

// Crouch, stand and fire, aim, change cover, the quota.
const Row kRowsText[kRows] = {
    {"instr_cover", "You start crouched behind cover, safe from fire.", "instr_cover",
     "You start crouched behind cover, safe from fire."},
    {"btn_fire", "Hold FIRE to stand up and shoot; let go to duck.", "key_space",
     "Hold Space or FIRE to stand up and shoot; let go to duck."},
    {"instr_drag", "Drag anywhere on the screen to aim.", "instr_mouse", "Drag with the mouse to aim."},
    {"btn_right", "Tap an arrow to run to the other cover.", "instr_keys",
     "Press A or D, or an arrow key, to change cover."},
    {"instr_quota", "Kill {n} soldiers to clear the level.", "instr_quota", "Kill {n} soldiers to clear the level."},
};

template <typename C>
C* Part(Node* parent, const std::string& name) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({0, 0, 1});  // in front of the screen's own picture
    auto* c = n->AddComponent<C>();
    c->raycastTarget = false;        // a tap anywhere is the screen's
    return c;
}

}  // namespace

void InstructionLayout::Start() {
    // The wording goes in before the layout, because Lay fits the font sizes to the text.
    Fill();
    Lay();
}

void InstructionLayout::Update() {
    // Tapped: the screen's picture goes at once, and its content with it.
    auto* screen = GetComponent<OverlayImage>();
    // The node lives on for 0.2 seconds after the tap, and switching off its picture does not
    // reach the children, so they are hidden here.
    if (screen && !screen->enabled) {
        for (Node* child : N().Children()) child->SetHidden(true);
        return;
    }
    const Rect area = OverlayArea();
    if (Vec2(area.width, area.height) != laidFor) Lay();
}

void InstructionLayout::Fill() {
    const bool touch = Input::IsTouchPlatform();
    if (title) SetWording(*title, "HOW TO PLAY");
    if (footer) SetWording(*footer, touch ? "Tap anywhere to start" : "Click anywhere to start");
    for (int i = 0; i < kRows; ++i) {
        const Row& r = kRowsText[i];
        if (i < static_cast<int>(icons.size()) && icons[i])
            icons[i]->texture = Textures::Get(touch ? r.touchPicture : r.deskPicture);
        if (i >= static_cast<int>(lines.size()) || !lines[i]) continue;
        OverlayText& t = *lines[i];
        SetWording(t, touch ? r.touchLine : r.deskLine);
        // The quota goes in after SetWording, so it replaces the mark in the final wording: with a
        // quota of 12 the English line reads "Kill 12 soldiers to clear the level." Lines without
        // the mark stay as they are.
        if (const size_t at = t.text.find("{n}"); at != std::string::npos) t.text.replace(at, 3, std::to_string(quota));
    }
}

void InstructionLayout::Lay() {
    const Rect area = OverlayArea();
    laidFor = {area.width, area.height};
    auto* screen = GetComponent<OverlayImage>();
    if (screen) screen->pixelInset = {0, 0, area.width, area.height};
    // One unit is a pixel of the 1280 x 720 layout, scaled as the hub's canvas
    // scales it. The panel keeps to the band between the hub's top row (kill
    // counter, health, pause) and its FIRE button, which are drawn over it.
    const float u = std::min(area.width / 1280, area.height / 720);
    const float cy = area.height * 0.5f;
    // At 1280 x 720, u is 1 and cy is 360, so the band runs from 232 up to 610 and the panel is
    // 1180 wide, starting at x = 50.
    const float top = std::min(cy + 250 * u, area.height), bottom = std::max(cy - 128 * u, 0.0f);
    const float pw = std::min(area.width * 0.94f, 1180 * u);
    const Rect box{(area.width - pw) * 0.5f, bottom, pw, top - bottom};
    if (panel) panel->pixelInset = box;
    const bool rtl = WordingRightToLeft();

    auto centred = [&](OverlayText& t, float y, int size, Vec2 room) {
        t.anchor = TextAnchor::MiddleCenter;
        t.alignment = TextAlignment::Center;
        t.pixelOffset = {box.Center().x, y};
        t.fontSize = FitFontSize(t, size, room);
    };
    if (title) centred(*title, box.yMax() - 32 * u, static_cast<int>(40 * u), {box.width - 80 * u, 56 * u});
    if (footer) centred(*footer, box.y + 26 * u, static_cast<int>(26 * u), {box.width - 80 * u, 38 * u});

    const float icon = 44 * u, rowHeight = 50 * u, side = 48 * u, gap = 20 * u;
    for (int i = 0; i < kRows; ++i) {
        // y grows upward, so the rows step down from the panel's top: at 1280 x 720 their centres
        // go from 512 to 312 in steps of 50, and the last row's lower edge at 287 stays above the
        // footer, whose room ends at 277.
        const float y = box.yMax() - 98 * u - i * rowHeight;
        // Right-to-left wording mirrors the row: at 1280 x 720 the icon starts at 98 and the text
        // at 162, or, mirrored, the icon starts at 1138 and the text ends at 1118.
        const float iconX = rtl ? box.xMax() - side - icon : box.x + side;
        if (i < static_cast<int>(icons.size()) && icons[i]) icons[i]->pixelInset = {iconX, y - icon * 0.5f, icon, icon};
        if (i >= static_cast<int>(lines.size()) || !lines[i]) continue;
        OverlayText& t = *lines[i];
        t.anchor = rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        t.alignment = rtl ? TextAlignment::Right : TextAlignment::Left;
        t.pixelOffset = {rtl ? iconX - gap : iconX + icon + gap, y};
        const float room = box.width - 2 * side - icon - gap;
        t.fontSize = FitFontSize(t, static_cast<int>(25 * u), {room, rowHeight * 0.9f});
    }
}

Node* BuildInstructionScreen(Node* overlay, int quota) {
    Node* help = Node::Create("InstructionScreen", overlay);
    help->SetPosition({0, 0, 10});
    auto* img = help->AddComponent<OverlayImage>();
    img->texture = Textures::Get("dim");
    img->color = {0.5f, 0.5f, 0.5f, 0.35f};  // the level shows through, dimmed
    img->pixelInset = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    help->AddComponent<InstructionScreen>();

    auto* layout = help->AddComponent<InstructionLayout>();
    layout->quota = quota;
    layout->panel = Part<OverlayImage>(help, "instructionPanel");
    layout->panel->texture = Textures::Get("panel_wide");
    auto text = [&](const std::string& name, FontStyle style, Color c) {
        OverlayText* t = Part<OverlayText>(help, name);
        // Part puts a node at depth 1, where the panel is; texts and icons move to 2 to stand in
        // front of it.
        t->N().SetLocalPosition({0, 0, 2});
        t->fontStyle = style;
        t->color = c;
        return t;
    };
    layout->title = text("instructionTitle", FontStyle::Bold, Color::Hex(0xf3c64a));
    layout->footer = text("instructionFooter", FontStyle::Bold, Color::Hex(0xf3c64a));
    // Icons and lines are appended together, so entry i of both lists matches row i of kRowsText.
    for (int i = 0; i < kRows; ++i) {
        OverlayImage* icon = Part<OverlayImage>(help, "instructionIcon" + std::to_string(i + 1));
        icon->N().SetLocalPosition({0, 0, 2});
        layout->icons.emplace_back(icon);
        layout->lines.emplace_back(text("instructionLine" + std::to_string(i + 1), FontStyle::Normal, Color::White()));
    }
    return help;
}

}  // namespace cl
