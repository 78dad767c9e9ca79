#include "level/LevelWorld.h"

#include "art/LevelArt.h"
#include "art/MeshKit.h"
#include "art/Models.h"
#include "art/Parts.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace cl {

namespace {

constexpr int kLitLamps = 2;  // the renderer mixes four point lights; effects need the rest

// How a kind is drawn and where its solid box sits. Fixed-size art is scaled
// by the placement's size; sized art is built at that size.
struct KindArt {
    std::function<Node*(Vec3 size, int index, Node* parent)> build;
    Vec3 boxCentre;  // for sized art, as fractions of the size
    Vec3 boxSize;
    bool sized;
    bool solid = true;
};

KindArt ArtFor(const std::string& kind) {
    using namespace art;
    auto fixed = [](std::function<Node*(Node*)> b, Vec3 centre, Vec3 size) {
        return KindArt{[b](Vec3, int, Node* p) { return b(p); }, centre, size, false};
    };
    if (kind == "building")
        return {[](Vec3 s, int i, Node* p) { return BuildBuilding(s, i, p); }, {0, 0.5f, 0}, {1, 1, 1}, true};
    if (kind == "warehouse")
        return {[](Vec3 s, int i, Node* p) { return BuildWarehouse(s, i, p); }, {0, 0.5f, 0}, {1, 1, 1}, true};
    if (kind == "wall" || kind == "brickWall") {
        const WallKind w = kind == "wall" ? WallKind::Concrete : WallKind::Brick;
        return {[w](Vec3 s, int, Node* p) { return BuildWall(s, w, p); }, {0, 0.5f, 0}, {1, 1, 1}, true};
    }
    if (kind == "fence")
        return {[](Vec3 s, int, Node* p) { return BuildFence(s, p); }, {0, 0.5f, 0}, {1, 1, 0}, true};
    if (kind == "container")
        return {[](Vec3 s, int i, Node* p) { return BuildContainer(s, i, p); }, {0, 0.5f, 0}, {1, 1, 1}, true};
    if (kind == "pavement")
        return {[](Vec3 s, int, Node* p) { return BuildPavement(s, p); }, {0, 0.5f, 0}, {1, 1, 1}, true};
    if (kind == "road") {
        KindArt a{[](Vec3 s, int, Node* p) { return BuildRoad(s, p); }, {0, 0, 0}, {0, 0, 0}, true};
        a.solid = false;
        return a;
    }
    if (kind == "car")
        return {[](Vec3, int i, Node* p) { return BuildCar(i, p); }, {0, 0.72f, 0}, {1.8f, 1.45f, 4.1f}, false};
    if (kind == "dumpster") return fixed([](Node* p) { return BuildDumpster(p); }, {0, 0.7f, 0}, {1.95f, 1.4f, 1.2f});
    if (kind == "pallet") return fixed([](Node* p) { return BuildPallet(p); }, {0, 0.22f, 0}, {1.2f, 0.45f, 1.2f});
    if (kind == "tyres") return fixed([](Node* p) { return BuildTyres(p); }, {0.3f, 0.38f, 0}, {1.8f, 0.76f, 0.9f});
    if (kind == "crate")
        return fixed([](Node* p) { return BuildCover(CoverKind::Crate, p); }, {0, 0.5f, 0}, {1.24f, 1.0f, 1.06f});
    if (kind == "sandbags")
        return fixed([](Node* p) { return BuildCover(CoverKind::Sandbags, p); }, {0, 0.48f, 0}, {1.3f, 0.96f, 0.6f});
    if (kind == "barrier")
        return fixed([](Node* p) { return BuildCover(CoverKind::Concrete, p); }, {0, 0.5f, 0}, {1.3f, 1.0f, 0.7f});
    if (kind == "streetLight")
        return fixed([](Node* p) { return BuildStreetLight(p); }, {0, 2.8f, 0}, {0.3f, 5.6f, 0.3f});
    // Drums are built apart (they carry a blast zone); anything else is a bare box.
    return {[](Vec3, int, Node* p) { return Node::Create("Box", p); }, {0, 0.5f, 0}, {1, 1, 1}, false};
}

Node* Point(Node* group, const std::string& name, Vec3 at, const std::string& tag = "empty") {
    Node* n = Node::Create(name, group);
    n->SetLocalPosition(at);
    n->SetTag(tag);
    return n;
}

// One placed thing: a node carrying its tag and its solid box, the art below it.
Node* Place(Node* group, const Placement& p, int index, const std::string& tagOverride = "") {
    const KindArt art = ArtFor(p.kind);
    Node* n = Node::Create(p.kind + std::to_string(index + 1), group);
    n->SetLocalPosition(p.position);
    n->SetLocalEulerAngles(p.euler);
    n->SetTag(tagOverride.empty() ? p.tag : tagOverride);
    Node* look = art.build(p.size, index, n);
    if (!art.sized) n->SetLocalScale(p.size);
    (void)look;
    if (art.solid) {
        auto* box = n->AddComponent<BoxCollider>();
        if (art.sized) {
            box->center = art.boxCentre * p.size;
            box->size = math::Max(art.boxSize * p.size, Vec3(0.1f));
        } else {
            box->center = art.boxCentre;
            box->size = art.boxSize;
        }
    }
    return n;
}

Node* Group(Node* root, const char* name) { return Node::Create(name, root); }

// True when a placed thing's footprint, however it is turned, stays wholly
// outside the walk area: it can never be in anyone's way, so the navigation
// mesh need not voxelise it (tall buildings are most of that cost).
bool OutsideWalkArea(const LevelLayout& l, const Placement& p, const Node* n) {
    if (l.walkSize.x <= 0 || l.walkSize.z <= 0) return false;
    const auto* box = n->GetComponent<BoxCollider>();
    if (!box) return false;
    if (std::fabs(p.euler.x) > 0.01f || std::fabs(p.euler.z) > 0.01f) return false;  // tipped: keep it
    const Vec3 h = box->size * n->LocalScale() * 0.5f;
    const float yaw = p.euler.y * math::kDeg2Rad;
    const float cs = std::fabs(std::cos(yaw)), sn = std::fabs(std::sin(yaw));
    const float hx = cs * h.x + sn * h.z, hz = sn * h.x + cs * h.z;  // the turned box's extent
    const Vec3 c = p.position + math::FromEuler(p.euler) * (box->center * n->LocalScale());
    return std::fabs(c.x - l.walkCenter.x) - hx >= l.walkSize.x * 0.5f - 1e-3f ||
           std::fabs(c.z - l.walkCenter.z) - hz >= l.walkSize.z * 0.5f - 1e-3f;
}

Node* CoverTarget(Node* root, const char* name, Vec3 at) {
    Node* n = Point(root, name, at, name);
    // A trigger the player's own trigger meets on arrival; never in a shot's way.
    n->SetLayer(Layers::IgnoreRaycast);
    auto* box = n->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.8f, 1.8f, 0.8f};
    box->center = {0, 0.9f, 0};
    box->SetEnabled(false);
    return n;
}

Node* Drum(Node* group, const Placement& p, int index) {
    Node* d = art::BuildDrum(group);
    d->SetName("drum" + std::to_string(index + 1));
    d->SetLocalPosition(p.position);
    d->SetLocalEulerAngles(p.euler);
    d->SetLocalScale(p.size);
    d->SetTag(p.tag);
    AddDrumColliders(d);
    return d;
}

}  // namespace

void AddDrumColliders(Node* drum) {
    auto* body = drum->AddComponent<CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 0.92f;
    body->center = {0, 0.46f, 0};
    Node* zone = drum->Children().front();
    zone->SetLayer(Layers::IgnoreRaycast);
    auto* blast = zone->AddComponent<SphereCollider>();
    blast->isTrigger = true;
    blast->radius = 3.5f;
}

NavSettings LevelNavSettings() {
    NavSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.3f;
    s.agentSlope = 40.0f;
    s.cellSize = 0.25f;
    s.cellHeight = 0.1f;
    return s;
}

LevelWorld BuildLevelWorld(const LevelLayout& layout) {
    art::EnsureArt();
    NavSettings::ForScene(Engine::Current().ActiveSceneName()) = LevelNavSettings();

    LevelWorld w;
    Node* root = Node::Create("LevelWorld");
    w.root = root;

    // Ground and sky.
    Node* ground = Point(root, "Ground", layout.groundCenter, "land");
    auto* floor = ground->AddComponent<BoxCollider>();
    floor->size = {layout.groundSize.x, 1.0f, layout.groundSize.z};
    floor->center = {0, -0.5f, 0};
    // The kit ground bumps a few centimetres; sink it so nothing floats.
    {
        // Trodden town ground, flat and coarse: the street covers most of it,
        // and every triangle costs a software renderer twice (shadow, colour).
        Node* earth = Node::Create("GroundLook", ground);
        auto* r = earth->AddComponent<MeshRenderer>();
        const int cells = std::clamp(static_cast<int>(std::max(layout.groundSize.x, layout.groundSize.z) / 5), 4, 24);
        r->mesh = art::Ground({layout.groundSize.x, layout.groundSize.z}, cells, Color::Hex(0x8A8271), 0.1f, 0.0f);
        r->castShadows = false;
    }
    w.ground = ground;
    if (layout.walkSize.x > 0 && layout.walkSize.z > 0) {
        // The mesh covers only where people walk: building it over the whole
        // ground, behind the houses, would cost a level load for nothing.
        ground->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
        Node* walk = Point(root, "WalkArea", layout.walkCenter, "land");
        auto* area = walk->AddComponent<BoxCollider>();
        area->size = {layout.walkSize.x, 1.0f, layout.walkSize.z};
        area->center = {0, -0.5f, 0};
    }
    art::BuildSkyDome(root)->SetLocalPosition(layout.groundCenter + Vec3(0, -20, 0));

    Node* sun = Node::Create("Sun", root);
    sun->SetLocalEulerAngles(layout.sunEuler);
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFE7C4);
    light->intensity = 1.15f;
    w.sun = sun;

    // The player's side.
    w.leftTarget = CoverTarget(root, "leftTarget", layout.leftCover);
    w.rightTarget = CoverTarget(root, "rightTarget", layout.rightCover);
    w.playerMoveTarget = Point(root, "playerMoveTarget", layout.leftCover, "Untagged");
    w.playerTarget = Point(root, "playerTarget", layout.playerTarget, "Untagged");
    Node* blocks = Group(root, "CoverBlocks");
    for (size_t i = 0; i < layout.coverBlocks.size(); ++i) {
        Node* b = Place(blocks, layout.coverBlocks[i], static_cast<int>(i));
        b->SetName("coverBlock" + std::to_string(i + 1));
        w.coverBlocks.push_back(b);
    }

    // The enemies' side.
    auto points = [&](const char* group, const char* name, const std::vector<Vec3>& at, std::vector<Ref<Node>>& out) {
        Node* g = Group(root, group);
        for (size_t i = 0; i < at.size(); ++i) out.push_back(Point(g, name + std::to_string(i + 1), at[i]));
    };
    points("GroundCoverPoints", "coverPoint", layout.groundCoverPoints, w.groundCoverPoints);
    points("TopCoverPoints", "topCoverPoint", layout.topCoverPoints, w.topCoverPoints);
    points("HoverPoints", "hoverPoint", layout.hoverPoints, w.hoverPoints);
    points("SpawnPoints", "spawnPoint", layout.spawnPoints, w.spawnPoints);
    points("FlyingSpawnPoints", "flyingSpawnPoint", layout.flyingSpawnPoints, w.flyingSpawnPoints);
    Node* covers = Group(root, "EnemyCovers");
    for (size_t i = 0; i < layout.enemyCovers.size(); ++i) {
        // Untagged unless the layout says otherwise: a "hitable" tag would be
        // matched before the cover's own health is, and it could never break.
        const Placement& p = layout.enemyCovers[i];
        Node* c = Place(covers, p, static_cast<int>(i), p.tag.empty() || p.tag == "hitable" ? "Untagged" : p.tag);
        c->SetName("enemyCover" + std::to_string(i + 1));
        w.enemyCovers.push_back(c);
    }

    // The static world.
    Node* statics = Group(root, "Statics");
    for (size_t i = 0; i < layout.walls.size(); ++i) {
        Node* n = Place(statics, layout.walls[i], static_cast<int>(i));
        if (OutsideWalkArea(layout, layout.walls[i], n)) n->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    }
    Node* props = Group(root, "Props");
    for (size_t i = 0; i < layout.props.size(); ++i) Place(props, layout.props[i], static_cast<int>(i));
    Node* drums = Group(root, "Drums");
    for (size_t i = 0; i < layout.drums.size(); ++i) w.drums.push_back(Drum(drums, layout.drums[i], static_cast<int>(i)));
    Node* lights = Group(root, "StreetLights");
    for (size_t i = 0; i < layout.lights.size(); ++i) {
        Node* s = Place(lights, layout.lights[i], static_cast<int>(i));
        w.streetLights.push_back(s);
        // Light the lamps nearest the player; the rest only glow.
        if (static_cast<int>(w.lamps.size()) < kLitLamps && layout.lights[i].position.z < layout.leftCover.z + 25) {
            Node* lamp = nullptr;
            for (Node* c : s->Children().front()->Children())
                if (c->Name() == "lamp") lamp = c;
            if (!lamp) continue;
            auto* l = lamp->AddComponent<Light>();
            l->type = Light::Type::Point;
            l->color = Color::Hex(0xFFD9A0);
            l->intensity = 1.4f;
            l->range = 9.0f;
            w.lamps.push_back(lamp);
        }
    }

    // A view from behind the left cover, over the shoulder, a little down.
    w.cameraPosition = layout.leftCover + Vec3(1.0f, 1.9f, -2.4f);
    w.cameraEuler = {5, 0, 0};
    return w;
}

}  // namespace cl
