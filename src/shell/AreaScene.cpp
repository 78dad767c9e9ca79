// "AreaScene", the level map. The map picture is four screens wide with its
// pivot in the middle, laid out in screen pixels (a canvas without a
// reference screen), so that its resting place, one and a half screens right
// of the centre, shows its left end with level 1, and the first visit's slide
// from one and a half screens left pans across the whole road. Levels run
// left to right along the road; the marker sits above them on the map.
#include "promo/PromoPanel.h"
#include "shell/AreaScene.h"

#include "art/Pictures.h"
#include "hub/Monitor.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "shell/CanvasKit.h"
#include "shell/LevelsMap.h"
#include "shell/MenuKit.h"

#include <algorithm>

namespace cl {

namespace {
using namespace CanvasKit;

void BuildAreaScene() {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = Color::Hex(0x1b2a1f);
    MenuKit::BuildPersistent();

    const float W = static_cast<float>(Screen::width);
    const float H = static_cast<float>(Screen::height);
    const float unit = std::min(W / 1280.0f, H / 720.0f);  // sizes follow the screen like the menus

    Node* canvas = Root("LevelMapCanvas", 0);
    canvas->GetComponent<Canvas>()->referenceResolution = {0, 0};  // one unit is one pixel
    // The map fills the whole screen under an advert banner, so a banner that
    // comes in while the marker travels does not move the map under it.
    canvas->GetComponent<Canvas>()->wholeScreen = true;
    Node* map = Box(canvas, "map", {1.5f * W, 0}, {4 * W, H});
    // The ground in four tiles, one screen wide each, under the level places.
    for (int t = 0; t < art::kAreaMapTiles; ++t)
        Image(map, "mapTile" + std::to_string(t), {(t - 1.5f) * W, 0}, {W + 1, H}, "area_map_" + std::to_string(t),
              Color::Hex(0x6f8f4f));
    auto* levelsMap = map->AddComponent<LevelsMap>();
    levelsMap->completedTexture = Picture("level_node_done", Color::White());

    const auto& places = art::LevelMapLayout();
    const float nodeSize = 64 * unit;
    for (int i = 0; i < Monitor::MAX_LEVEL; ++i) {
        const Vec2 f = places[static_cast<size_t>(i)];
        Node* level = Image(map, "level" + std::to_string(i + 1), {(f.x - 0.5f) * 4 * W, (f.y - 0.5f) * H},
                            {nodeSize, nodeSize}, "level_node", Color::Hex(0xd9c79a));
        Node* number = Text(level, "level" + std::to_string(i + 1) + "Number", {0, 0}, {nodeSize, nodeSize},
                            std::to_string(i + 1), static_cast<int>(24 * unit));
        number->GetComponent<CanvasText>()->fontStyle = FontStyle::Bold;
        levelsMap->levels.push_back(level);
    }
    // The marker and the ring that counter-spins inside it.
    Node* marker = Image(map, "target", {(places[0].x - 0.5f) * 4 * W, (places[0].y - 0.5f) * H},
                         {nodeSize * 1.5f, nodeSize * 1.5f}, "level_marker", Color::Hex(0xe2463a));
    Image(marker, "targetRing", {0, 0}, {nodeSize * 1.5f, nodeSize * 1.5f}, "level_marker_ring", Color::White());
    levelsMap->target = marker;

    // The heading stays put over the moving map, in the menus' layout units.
    Node* top = Root("LevelMapHeading", 1);
    Node* band = Image(top, "headingBand", {0, 0}, {2000, 70}, "", Color(0.04f, 0.06f, 0.1f, 0.7f));
    auto* rt = band->GetComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 70};
    rt->SetAnchoredPosition({0, -35});
    MenuKit::Caption(band, "heading", {0, 0}, {900, 60}, "MISSION MAP", "خريطة المهمات", 34);
    PlacePromoAnchor(top, {470, -260});
}
}  // namespace

void RegisterAreaScene() { Scenes::Register("AreaScene", BuildAreaScene); }

}  // namespace cl
