/*
 * Fills one scene with models, effects and pictures under a single "Gallery" root.
 * BuildGalleryScene registers the art and sounds, opens an engine batch, then runs World,
 * Characters, Props and Pictures, which hang their nodes from that root. Registration comes first
 * because the later steps ask for pictures and clips by name. The 3D helpers share the world's
 * axes, with the camera on the -z side, while Pictures works in screen pixels counted from the
 * bottom left.
 */
#include "art/Gallery.h"

#include "platform/Input.h"

#include "art/Animations.h"
#include "art/Art.h"
#include "art/Effects.h"
#include "art/Models.h"
#include "art/Palette.h"
#include "art/Pictures.h"
#include "art/Poses.h"
#include "art/Sounds.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/Render.h"

#include <functional>

namespace cl::art {

namespace pal = palette;

namespace {

// Overwrites the node's local position and rotation but leaves its scale alone. The default yaw of
// 180 turns a +z front toward the camera at negative z.
Node* Place(Node* n, Node* parent, Vec3 pos, float yaw = 180) {
    n->SetParent(parent, false);
    n->SetLocalPosition(pos);
    n->SetLocalEulerAngles({0, yaw, 0});
    return n;
}

// Characters: one row per model, one column per clip, each posed a little
// way into its clip and left playing.
void Characters(Node* root) {
    // Functions rather than finished nodes, because each grid cell needs its own instance to play
    // its own clip.
    std::vector<std::function<Node*()>> makers = {
        [] { return BuildSoldier(SoldierKind::Sniper); },   [] { return BuildSoldier(SoldierKind::Rifleman); },
        [] { return BuildSoldier(SoldierKind::Grenadier); }, [] { return BuildPlayer(1); },
        [] { return BuildPlayer(2); },                        [] { return BuildPlayer(3); },
        [] { return BuildPlayer(4); }};
    const auto& clips = AllClips();
    for (size_t row = 0; row < makers.size(); ++row)
        for (size_t col = 0; col < clips.size(); ++col) {
            // Row 2, column 3 lands at x 4.2, z 4.0.
            Node* n = Place(makers[row](), root, {col * kGalleryColumnStep, 0, row * kGalleryRowStep});
            PlayClip(n, clips[col].name, clips[col].Length() * 0.3f);
        }
}

void Props(Node* root) {
    // The positions below are measured from x0, so changing it shifts the whole block sideways.
    const float x0 = 12.0f;
    for (int i = 0; i < kBotSkins; ++i) {
        Place(BuildDrone(i), root, {x0 + i * 2.2f, 1.6f, 0});
        Place(BuildGroundBot(i), root, {x0 + i * 2.2f, 0, 3});
    }
    Place(BuildDrum(), root, {x0, 0, 6});
    Place(BuildCover(CoverKind::Crate), root, {x0 + 1.8f, 0, 6});
    Place(BuildCover(CoverKind::Sandbags), root, {x0 + 3.6f, 0, 6});
    Place(BuildCover(CoverKind::Concrete), root, {x0 + 5.4f, 0, 6});
    Place(BuildWall({3, 2, 0.4f}, WallKind::Brick), root, {x0 + 0.8f, 0, 9});
    Node* wall = Place(BuildWall({3, 2, 0.4f}, WallKind::Concrete), root, {x0 + 4.6f, 0, 9});
    // Decals on the concrete wall's face toward the camera.
    Vec3 face = wall->Position() + Vec3(0, 0, -0.2f);
    // The holes step right and down from (-0.9, 1.3) to (-0.2, 0.9), leaving the other half of the
    // wall for the splat.
    for (int i = 0; i < 3; ++i) BuildBulletHole(face + Vec3(-0.9f + i * 0.35f, 1.3f - i * 0.2f, 0), {0, 0, -1}, root);
    BuildBloodSplat(face + Vec3(0.7f, 0.9f, 0), {0, 0, -1}, 0.7f, root);
    // Effects along the back row, kept looping.
    BuildExplosion({x0 + 0.5f, 1.2f, 12}, 2.0f, true, root);
    // The stand carries the position and yaw, so the flash below it only needs its scale set.
    Node* flash = Node::Create("FlashStand", root);
    flash->SetLocalPosition({x0 + 2.8f, 1.2f, 12});
    flash->SetLocalEulerAngles({0, -90, 0});
    BuildMuzzleFlash(flash)->SetLocalScale(Vec3(3));
    BuildTracer({x0 + 3.5f, 0.6f, 11.5f}, {x0 + 7.0f, 1.8f, 12.5f}, 0, root);
    BuildSparks({x0 + 5.5f, 0.5f, 12}, {0, 1, -0.3f}, 10, true, root);
}

void World(Node* root) {
    BuildGround({90, 90}, root)->SetLocalPosition({10, 0, 10});
    BuildSkyDome(root)->SetLocalPosition({10, 0, 10});
    Node* sun = Node::Create("Sun", root);
    sun->SetLocalEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFF2DC);
    light->intensity = 1.1f;
    Node* cam = Node::Create("GalleryCamera", root);
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({10, 12.5f, -11.5f});
    // Pitched 36 degrees down from 12.5 up, the view's centre meets the ground about 17.2 ahead,
    // near z 5.7, among the character rows.
    cam->SetLocalEulerAngles({36, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 42;
    camera->farClip = 1200;
    camera->backgroundColor = pal::skyHorizon;
}

// The pictures, in strips along the bottom of the screen, and the level map
// with its 40 places in the top right corner.
void Pictures(Node* root) {
    Node* strip = Node::Create("Pictures", root);
    // Callers layer by z: strip pictures at 1, the map at 2, its places at 3 and the marker at 4.
    // The component is returned so that a caller can rename its node.
    auto image = [&](const std::string& name, Rect r, float z = 1, Color tint = Color(0.5f, 0.5f, 0.5f, 0.5f)) {
        Node* n = Node::Create(name, strip);
        n->SetLocalPosition({0, 0, z});
        auto* img = n->AddComponent<OverlayImage>();
        img->texture = Textures::Get(name);
        img->pixelInset = r;
        img->color = tint;
        return img;
    };
    // Buttons on the first row, everything else wrapped into rows above it.
    float x = 8, y = 6, h = 36;
    bool buttons = true;
    // Moves up by the height of the row being closed, so y must change before h does: from y 6 and
    // height 36 the next row starts at 46.
    auto newRow = [&](float nextHeight) {
        x = 8;
        y += h + 4;
        h = nextHeight;
    };
    for (auto& name : PictureNames()) {
        auto tex = Textures::Get(name);
        if (!tex) continue;
        bool button = name.rfind("btn_", 0) == 0;
        // Breaks the row once, at the first picture that isn't a button. This relies on
        // PictureNames listing the buttons first.
        if (buttons && !button) {
            buttons = false;
            newRow(34);  // low enough that every row stays under the models
        }
        float aspect = tex->Width() / static_cast<float>(tex->Height());
        // Width is capped at 2.6 times the row height, then the height shrinks to keep the
        // proportions: in a 34 row, a 4:1 picture becomes 88.4 by 22.1.
        float w = std::min(h * aspect, h * 2.6f);
        float ih = std::min(h, w / aspect);
        if (x + w > static_cast<float>(kGalleryWidth) - 8) newRow(h);
        image(name, {x, y, w, ih});
        x += w + 4;
    }
    // Top right corner of whatever screen the gallery opens on.
    Rect map{static_cast<float>(Screen::width) - 350, static_cast<float>(Screen::height) - 160, 340, 128};
    image("level_map", map, 2);
    const auto& places = LevelMapLayout();
    for (int i = 0; i < kLevelCount; ++i) {
        // Layout coordinates are fractions of the map, so the places follow it if the rectangle
        // moves or grows.
        Vec2 p(map.x + places[i].x * map.width, map.y + places[i].y * map.height);
        bool done = i < 4;
        image(done ? "level_node_done" : "level_node", {p.x - 6, p.y - 6, 12, 12}, 3,
              done ? Color(0, 0.5f, 0, 0.5f) : Color(0.5f, 0.5f, 0.5f, 0.5f))
            ->GetNode()
            ->SetName("levelPlace" + std::to_string(i + 1));
    }
    // The first four places are drawn as done, so the marker stands on the fifth. Its box starts 4
    // below the place and rises 16 above it.
    Vec2 m(map.x + places[4].x * map.width, map.y + places[4].y * map.height);
    image("level_marker", {m.x - 10, m.y - 4, 20, 20}, 4);
}

}  // namespace

void BuildGalleryScene() {
    RegisterArt();
    RegisterSounds();
    Engine& e = Engine::Current();
    // The batch must be closed again below, so don't return early in between.
    e.BeginBatch();
    Node* root = Node::Create("Gallery");
    World(root);
    Characters(root);
    Props(root);
    Pictures(root);
    e.EndBatch();
}

void RegisterGalleryScene() { Scenes::Register("Gallery", BuildGalleryScene); }

}  // namespace cl::art
