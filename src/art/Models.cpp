/*
 * Builds the soldiers, players, drones, ground bots, drums, cover, walls, ground and sky as trees
 * of named nodes. Empty joints act as pivots or markers, and primitive kit meshes hang from them,
 * moved and scaled into shape. Soldiers and players share one path: a builder fills in a colour
 * and equipment record, the character builder turns it into a skeleton with a gun and headgear,
 * and soldier extras are then attached to nodes found by name. Node names therefore bind the
 * functions together, and renaming one means changing its lookups too. A part hung under another
 * part inherits that part's scale, so its numbers are fractions of the parent.
 */
#include "art/Models.h"

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Parts.h"
#include "art/Poses.h"
#include "platform/Component.h"
#include "platform/Render.h"

#include <algorithm>

namespace cl::art {

namespace pal = palette;

namespace {

// A new value needs a case in BuildHeadgear, which has no default and would leave the head bare.
enum class Headgear { Hood, Helmet, Beanie, Headband, Cap, Boonie, Visor };
enum class GunKind { Rifle, Sniper, Smg };

// Everything that varies between characters. A builder changes only the fields that differ from
// the defaults; `vest` is read only when `hasVest` is set, and the backpack has no colour of its
// own but takes that of the pants.
struct Look {
    Color shirt, pants, vest, headgear, skin = pal::skin, boots = pal::boots, gear = pal::gunMetal;
    Headgear hat = Headgear::Helmet;
    GunKind gun = GunKind::Rifle;
    bool hasVest = false;
    bool backpack = false;
    // Multiplies widths and depths but not heights, so every character keeps the same joint
    // heights. Neck, head, hands and boots ignore it.
    float bulk = 1.0f;  // widens torso and limbs
};

// Expects the forearm joint, not the hand part, so the gun escapes the hand's scale. Sizes along
// the barrel derive from one length; stock and grip are fixed.
void BuildGun(Node* hand, GunKind kind, const Look& look) {
    // +z of the gun runs along the forearm, away from the elbow.
    Node* gun = AddJoint(hand, "gun", {0, -0.27f, 0.02f}, {90, 0, 0});
    Material metal = MatLit(pal::gunMetal), trim = MatLit(look.gear);
    // Overall scale of the weapon, with Rifle as the fallback. For 0.7 the body is 0.385 long and
    // centred at 0.154, so its front is at about 0.347.
    float len = kind == GunKind::Sniper ? 0.95f : kind == GunKind::Smg ? 0.42f : 0.7f;
    AddPart(gun, "gunBody", "kit_bevel_box", {0, 0.03f, len * 0.22f}, {0.06f, 0.1f, len * 0.55f}, metal);
    AddPart(gun, "stock", "kit_bevel_box", {0, 0.0f, -0.1f}, {0.05f, 0.09f, 0.18f}, trim);
    AddPart(gun, "grip", "kit_box", {0, -0.07f, 0.02f}, {0.04f, 0.1f, 0.05f}, metal, {-15, 0, 0});
    float barrel = len * 0.45f;
    // The cylinder stands along y, so its length goes in the y scale and the 90 degree turn lays
    // it along z. With length 0.7 the barrel is 0.315 long and runs from 0.33 to 0.645; the -0.02
    // pushes its rear end into the body so no gap shows.
    AddPart(gun, "barrel", "kit_cylinder_flat", {0, 0.04f, len * 0.5f + barrel * 0.5f - 0.02f},
            {0.03f, barrel, 0.03f}, metal, {90, 0, 0});
    if (kind == GunKind::Sniper) {
        AddPart(gun, "scope", "kit_cylinder_flat", {0, 0.12f, len * 0.25f}, {0.05f, 0.26f, 0.05f}, metal, {90, 0, 0});
    } else {
        AddPart(gun, "magazine", "kit_box", {0, -0.09f, len * 0.3f}, {0.04f, 0.13f, 0.06f}, metal, {12, 0, 0});
    }
    // Lies 0.02 beyond the barrel's end, at 0.665 for the rifle. BuildSoldier finds this node by
    // name to hang the sniper's laser on it.
    Node* spawn = AddJoint(gun, "bulletSpawnPoint", {0, 0.04f, len * 0.5f + barrel});
    BuildMuzzleFlash(spawn);
}

void BuildHeadgear(Node* head, const Look& look) {
    Material m = MatLit(look.headgear);
    switch (look.hat) {
        case Headgear::Hood:
            AddPart(head, "hood", "kit_icosphere", {0, 0.15f, -0.03f}, {0.3f, 0.31f, 0.3f}, MatFlat(look.headgear));
            // A cone's origin is its base rather than its centre, so this one rises from -0.2 to
            // 0.14 and its tip ends inside the hood.
            AddPart(head, "drape", "kit_cone", {0, -0.2f, -0.02f}, {0.5f, 0.34f, 0.36f}, MatFlat(look.headgear));
            break;
        case Headgear::Helmet:
            AddPart(head, "helmet", "kit_sphere", {0, 0.19f, -0.01f}, {0.3f, 0.22f, 0.31f}, m);
            AddPart(head, "brim", "kit_cylinder", {0, 0.14f, 0}, {0.32f, 0.025f, 0.33f}, m);
            AddPart(head, "strap", "kit_box", {0, 0.05f, 0.06f}, {0.25f, 0.02f, 0.02f}, MatLit(pal::boots));
            break;
        case Headgear::Beanie:
            AddPart(head, "beanie", "kit_sphere", {0, 0.2f, 0}, {0.27f, 0.2f, 0.27f}, m);
            AddPart(head, "goggles", "kit_box", {0, 0.16f, 0.115f}, {0.22f, 0.06f, 0.05f}, MatLit(pal::boots));
            // The goggles' front face is at 0.115 + 0.025 = 0.14, so the lens, 0.01 thick and
            // centred there, stands out by 0.005.
            AddPart(head, "lens", "kit_box", {0, 0.16f, 0.14f}, {0.18f, 0.04f, 0.01f}, MatGlow(pal::accent));
            break;
        case Headgear::Headband:
            AddPart(head, "headband", "kit_cylinder", {0, 0.19f, 0}, {0.255f, 0.045f, 0.265f}, m);
            AddPart(head, "knot", "kit_box", {0, 0.17f, -0.15f}, {0.04f, 0.12f, 0.02f}, m, {20, 0, 0});
            break;
        case Headgear::Cap:
            AddPart(head, "cap", "kit_sphere", {0, 0.21f, 0}, {0.26f, 0.16f, 0.26f}, m);
            AddPart(head, "peak", "kit_box", {0, 0.2f, 0.15f}, {0.2f, 0.02f, 0.12f}, m);
            break;
        case Headgear::Boonie:
            AddPart(head, "crown", "kit_cylinder", {0, 0.24f, 0}, {0.24f, 0.1f, 0.24f}, m);
            AddPart(head, "brim", "kit_cylinder", {0, 0.2f, 0}, {0.44f, 0.02f, 0.44f}, m);
            break;
        case Headgear::Visor:
            AddPart(head, "helmet", "kit_sphere", {0, 0.15f, -0.005f}, {0.3f, 0.32f, 0.31f}, m);
            AddPart(head, "visor", "kit_box", {0, 0.15f, 0.13f}, {0.22f, 0.08f, 0.04f}, MatGlow(pal::info));
            break;
    }
}

// Lays out the skeleton from the hips up and then both sides, with each visible part hanging from
// an unscaled joint so that sizes never distort the limbs further down. The soles end 0.94 below
// the hips (0.05 + 0.43 + 0.42 + half of the boot's 0.08), so a change to leg offsets must be
// matched in kHipsHeight to keep the feet at the same level.
Node* BuildCharacter(const std::string& name, const Look& look, Node* parent) {
    Node* root = Node::Create(name, parent);
    Node* body = Node::Create("body", root);
    const float k = look.bulk;
    Material shirt = MatLit(look.shirt), pants = MatLit(look.pants), skin = MatLit(look.skin),
             boots = MatLit(look.boots);

    Node* hips = AddJoint(body, "hips", {0, kHipsHeight, 0});
    AddPart(hips, "pelvis", "kit_bevel_box", {0, -0.02f, 0}, {0.32f * k, 0.18f, 0.21f * k}, pants);
    AddPart(hips, "belt", "kit_box", {0, 0.06f, 0}, {0.34f * k, 0.05f, 0.23f * k}, MatLit(pal::boots));

    Node* spine = AddJoint(hips, "spine", {0, 0.08f, 0});
    AddPart(spine, "torso", "kit_bevel_box", {0, 0.26f, 0}, {0.4f * k, 0.48f, 0.23f * k}, shirt);
    if (look.hasVest) {
        AddPart(spine, "vest", "kit_bevel_box", {0, 0.28f, 0.005f}, {0.46f * k, 0.36f, 0.3f * k}, MatLit(look.vest));
        // Places pouches at x = -0.13, 0 and 0.13 times the bulk. Their depth also scales with
        // bulk, so they stay half sunk in the vest's front: at bulk 1 the face is at 0.155 and the
        // pouch centres at 0.16.
        for (int i = 0; i < 3; ++i)
            AddPart(spine, "pouch" + std::to_string(i), "kit_icosphere", {-0.13f * k + 0.13f * k * i, 0.17f, 0.16f * k},
                    {0.1f, 0.1f, 0.08f}, MatFlat(pal::riflemanHelmet));
    }
    // At bulk 1 the pack's inner face is at -0.11, just inside the torso's back at -0.115. Its own
    // depth does not scale, so above a bulk of about 1.08 it would lose contact with the torso.
    if (look.backpack)
        AddPart(spine, "backpack", "kit_bevel_box", {0, 0.3f, -0.18f * k}, {0.32f, 0.36f, 0.14f}, MatLit(look.pants));
    // Spans 0.5 to 0.58, from the top of the torso to just above the head joint, which hides the
    // seam when the head turns.
    AddPart(spine, "neckPart", "kit_cylinder", {0, 0.54f, 0}, {0.11f, 0.08f, 0.11f}, skin);

    Node* head = AddJoint(spine, "head", {0, 0.56f, 0});
    head->SetTag("head");
    AddPart(head, "skull", "kit_sphere", {0, 0.13f, 0}, {0.23f, 0.27f, 0.24f}, skin);
    AddPart(head, "eyes", "kit_box", {0, 0.15f, 0.11f}, {0.15f, 0.035f, 0.02f}, MatLit(pal::ink));
    BuildHeadgear(head, look);

    // The face looks along +z, so in this left-handed world +x is the character's right.
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? "L" : "R";
        // The joint lies outside the torso and the shoulder ball bridges the gap: at bulk 1 the
        // torso ends at 0.2 and the ball reaches in to 0.19.
        Node* arm = AddJoint(spine, "arm" + s, {side * (0.22f * k + 0.04f), 0.46f, 0});
        AddPart(arm, "shoulder" + s, "kit_sphere", {0, -0.02f, 0}, Vec3(0.14f * k), shirt);
        AddPart(arm, "upperArm" + s, "kit_capsule", {0, -0.15f, 0}, {0.11f * k, 0.16f, 0.11f * k}, shirt);
        // The elbow pivot. Its parts hang below it along -y, so rotating the joint swings the
        // lower arm, the hand and whatever is held.
        Node* fore = AddJoint(arm, "forearm" + s, {0, -0.3f, 0});
        AddPart(fore, "lowerArm" + s, "kit_capsule", {0, -0.13f, 0}, {0.1f * k, 0.14f, 0.1f * k}, shirt);
        AddPart(fore, "hand" + s, "kit_sphere", {0, -0.28f, 0}, {0.09f, 0.1f, 0.09f}, skin);
        // Only the right forearm gets a gun, which leaves the left free for the grenadier's bomb
        // and gives each character a single bulletSpawnPoint.
        if (side > 0) BuildGun(fore, look.gun, look);

        // Legs hang from the hips rather than the spine, so leaning the upper body leaves them
        // where they are.
        Node* leg = AddJoint(hips, "leg" + s, {side * 0.1f * k, -0.05f, 0});
        AddPart(leg, "thigh" + s, "kit_capsule", {0, -0.2f, 0}, {0.15f * k, 0.23f, 0.15f * k}, pants);
        Node* shin = AddJoint(leg, "shin" + s, {0, -0.43f, 0});
        AddPart(shin, "calf" + s, "kit_capsule", {0, -0.19f, 0}, {0.13f * k, 0.21f, 0.13f * k}, pants);
        AddPart(shin, "boot" + s, "kit_bevel_box", {0, -0.42f, 0.04f}, {0.14f, 0.08f, 0.26f}, boots);
    }
    return root;
}

// A frame with a fill that shrinks toward its left end as the x scale drops.
void BuildHealthBar(Node* root, float height, float width = 0.62f) {
    // The quad faces -z, so the holder's -0.01 offset puts the fill in front of the frame when
    // seen from that side.
    Node* frame = AddPart(root, "healthBarFrame", "kit_quad", {0, height, 0}, {width, 0.11f, 1},
                          MatGlow(pal::ink));
    // The frame's scale would stretch the fill: undo it on a holder.
    Node* holder = AddJoint(frame, "barHolder", {0, 0, -0.01f});
    // Must be the exact inverse of the frame's scale: 0.11 appears in both places and has to
    // change in both. Below the holder, lengths are in the root's units again.
    holder->SetLocalScale({1.0f / width, 1.0f / 0.11f, 1});
    float inner = width - 0.04f;
    // The pivot sits at the fill's left end and the fill is shifted right by half its length. With
    // width 0.62 the inner length is 0.58 and the bar covers -0.29 to 0.29; an x scale of 0.5 on
    // this node leaves -0.29 to 0.
    Node* bar = AddJoint(holder, "healthBar", {-inner * 0.5f, 0, 0});
    AddPart(bar, "fill", "kit_quad", {inner * 0.5f, 0, 0}, {inner, 0.07f, 1}, MatGlow(pal::cancel));
}

}  // namespace

// Chooses the look, builds the character, then adds what only one kind carries. The extras must
// come after BuildCharacter, since they attach to joints it creates, and `kind` must match one of
// the cases because `root` is set nowhere else.
Node* BuildSoldier(SoldierKind kind, Node* parent) {
    Look look;
    Node* root = nullptr;
    switch (kind) {
        case SoldierKind::Sniper:
            look.shirt = pal::sniperCloth;
            // The pants are derived from the cloth colour, so changing the palette entry changes
            // both.
            look.pants = pal::Scale(pal::sniperCloth, 0.8f);
            look.headgear = pal::sniperHood;
            look.hat = Headgear::Hood;
            look.gun = GunKind::Sniper;
            look.bulk = 0.92f;
            root = BuildCharacter("Sniper", look, parent);
            break;
        case SoldierKind::Rifleman:
            look.shirt = pal::riflemanCloth;
            look.pants = pal::Scale(pal::riflemanCloth, 0.82f);
            look.headgear = pal::riflemanHelmet;
            look.hat = Headgear::Helmet;
            look.backpack = true;
            root = BuildCharacter("Rifleman", look, parent);
            break;
        case SoldierKind::Grenadier:
            look.shirt = pal::grenadierCloth;
            look.pants = pal::Scale(pal::grenadierCloth, 0.8f);
            look.vest = pal::grenadierVest;
            look.headgear = pal::boots;
            look.hat = Headgear::Beanie;
            look.gun = GunKind::Smg;
            look.hasVest = true;
            look.bulk = 1.12f;
            look.skin = pal::skinDark;
            root = BuildCharacter("Grenadier", look, parent);
            break;
    }
    Node* spine = root->FindDeep("spine");
    if (kind == SoldierKind::Sniper) {
        Node* muzzle = root->FindDeep("bulletSpawnPoint");
        // Hung on the muzzle, so it follows the gun as the arms move; local +z is the barrel's
        // direction.
        Node* laser = AddJoint(muzzle, "laser", {0, 0, 0});
        auto* line = laser->AddComponent<LineRenderer>();
        line->points = {Vec3(0), Vec3(0, 0, 12)};
        line->startWidth = 0.02f;
        line->endWidth = 0.01f;
        line->material = MatGlow(pal::WithAlpha(pal::laserRed, 0.85f));
        // Marks the far end of the beam, so its 12 must equal the z of the line's second point.
        AddJoint(laser, "Laser Target", {0, 0, 12});
        AddPart(laser, "roundLaser", "kit_sphere", {0, 0, 0.02f}, Vec3(0.05f), MatGlow(pal::laserRed));
    }
    if (kind == SoldierKind::Grenadier) {
        Node* hand = root->FindDeep("forearmL");
        // Placed at the lower edge of the left hand, whose centre is 0.28 below the elbow.
        Node* bomb = AddJoint(hand, "bomb", {0, -0.32f, 0.04f});
        AddPart(bomb, "grenade", "kit_icosphere", {0, 0, 0}, {0.1f, 0.12f, 0.1f}, MatFlat(pal::riflemanHelmet));
        AddPart(bomb, "fuse", "kit_cylinder_flat", {0, 0.07f, 0}, {0.03f, 0.04f, 0.03f}, MatLit(pal::gunMetal));
        // Belongs to the spine rather than the hand, so the arm's pose does not shift the point.
        AddJoint(spine, "bombSpawnPoint", {0.3f, 0.7f, 0.2f});
        // Same position as the head joint but a sibling of it, so turning the head does not turn
        // this node.
        AddJoint(spine, "neck", {0, 0.56f, 0});
    }
    // Attached to the root, not to `body`, so moving or tilting the body leaves the bar in place.
    BuildHealthBar(root, 2.1f);
    return root;
}

// Numbers start at 1 and out-of-range values are clamped, so 0 gives "PlayerHawk". The strings are
// literals and need no freeing. Raising kPlayerCount requires a new name here, as an unfilled
// entry would be null.
const char* PlayerModelName(int number) {
    static const char* names[kPlayerCount] = {"PlayerHawk", "PlayerBolt", "PlayerRanger", "PlayerViper"};
    return names[std::clamp(number, 1, kPlayerCount) - 1];
}

Node* BuildPlayer(int number, Node* parent) {
    // Same clamp as in PlayerModelName, so the look and the node's name agree even for an invalid
    // number.
    number = std::clamp(number, 1, kPlayerCount);
    Look look;
    // Gives the gun a wooden stock; the last look sets it back to metal.
    look.gear = pal::wood;
    switch (number) {
        case 1:  // teal commando, red headband
            look.shirt = Color::Hex(0x2E8C8C);
            look.pants = Color::Hex(0x3B4A52);
            look.headgear = pal::cancel;
            look.hat = Headgear::Headband;
            break;
        case 2:  // navy operator with a cap and vest
            look.shirt = Color::Hex(0x2F4B8C);
            look.pants = Color::Hex(0x23304F);
            look.vest = Color::Hex(0x4A5A3A);
            look.headgear = Color::Hex(0x1E2A44);
            look.hat = Headgear::Cap;
            look.hasVest = true;
            break;
        case 3:  // khaki ranger with a wide hat and a pack
            look.shirt = Color::Hex(0xA88F5A);
            look.pants = Color::Hex(0x6B5A3A);
            look.headgear = Color::Hex(0x7A6A40);
            look.hat = Headgear::Boonie;
            look.backpack = true;
            look.skin = pal::skinDark;
            break;
        default:  // black and red heavy with a visor helmet
            look.shirt = Color::Hex(0x26262B);
            look.pants = Color::Hex(0x3A1F22);
            look.vest = Color::Hex(0xA32630);
            look.headgear = Color::Hex(0x34343C);
            look.hat = Headgear::Visor;
            look.hasVest = true;
            look.bulk = 1.1f;
            look.gear = pal::gunMetal;
            break;
    }
    return BuildCharacter(PlayerModelName(number), look, parent);
}

// Skins count from 0, unlike player numbers, and are clamped: -1 gives "skin_drone_0". Drones and
// ground bots share the limit kBotSkins, so both need a texture for every index.
std::string DroneSkinName(int skin) { return "skin_drone_" + std::to_string(std::clamp(skin, 0, kBotSkins - 1)); }
std::string BotSkinName(int skin) { return "skin_bot_" + std::to_string(std::clamp(skin, 0, kBotSkins - 1)); }

// The origin is the centre of the hull. Apart from the eye, everything hangs from the root,
// because the hull is squashed to 0.34 in height and would flatten its children.
Node* BuildDrone(int skin, Node* parent) {
    Node* root = Node::Create("Drone", parent);
    Node* body = AddPart(root, "body", "kit_icosphere_smooth", {0, 0, 0}, {0.8f, 0.34f, 0.8f},
                         MatTextured(DroneSkinName(skin)));
    // In the hull's scaled space: z 0.42 becomes 0.336, and the size becomes 0.2 by 0.17 by 0.16.
    AddPart(body, "eye", "kit_sphere", {0, -0.1f, 0.42f}, {0.25f, 0.5f, 0.2f}, MatGlow(pal::lightRed));
    Material dark = MatLit(pal::machineDark);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of the index picks the x side and bit 1 the z side, so 0 is (-, -), 1 is (+, -), 2
        // is (-, +) and 3 is (+, +).
        float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
        Vec3 tip(sx * 0.55f, 0.05f, sz * 0.55f);
        // Centred halfway to the tip and yawed onto the diagonal. The tip is about 0.78 from the
        // centre and the strut ends near 0.75, inside the motor, whose inner edge is at 0.71.
        // Corners with equal signs need +45 degrees, the others -45.
        AddPart(root, "strut" + std::to_string(i), "kit_box", tip * 0.5f, {0.07f, 0.05f, 0.72f}, dark,
                {0, sx * sz * 45.0f, 0});
        AddPart(root, "motor" + std::to_string(i), "kit_cylinder", tip, {0.14f, 0.1f, 0.14f}, dark);
        // A separate unscaled joint above the motor, so both crossed blades spin about its axis as
        // one.
        Node* rotor = AddJoint(root, "rotor" + std::to_string(i), tip + Vec3(0, 0.07f, 0));
        AddPart(rotor, "blade", "kit_box", {0, 0, 0}, {0.5f, 0.01f, 0.06f}, MatLit(pal::machine));
        AddPart(rotor, "bladeCross", "kit_box", {0, 0, 0}, {0.06f, 0.01f, 0.5f}, MatLit(pal::machine));
        // Rotors 0 and 3 are diagonal and turn one way, 1 and 2 the other, so neighbours
        // counter-rotate at four turns a second.
        rotor->AddComponent<Spinner>()->degreesPerSecond = Vec3(0, (i % 3 == 0) ? 1440.0f : -1440.0f, 0);
    }
    for (int side : {-1, 1})
        AddPart(root, side < 0 ? "gunL" : "gunR", "kit_cylinder_flat", {side * 0.18f, -0.18f, 0.3f},
                {0.06f, 0.3f, 0.06f}, MatLit(pal::gunMetal), {90, 0, 0});
    // A single point midway between the two guns and 0.05 beyond their ends at z = 0.45.
    Node* spawn = AddJoint(root, "bulletSpawnPoint", {0, -0.18f, 0.5f});
    Node* light = AddJoint(spawn, "pointLight", {0, 0, 0.05f});
    auto* l = light->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->color = pal::fire;
    l->intensity = 2.0f;
    l->range = 4.0f;
    // Left switched off, so the light stays dark until its node is activated.
    light->SetActive(false);
    AddJoint(root, "PlrPos", {0, 0, 0});
    AddJoint(root, "destination", {0, 0, 0});
    BuildHealthBar(root, 0.55f, 0.7f);
    return root;
}

// The origin is on the ground under the body: the wheels are 0.36 across and centred 0.18 up, so
// they touch y = 0.
Node* BuildGroundBot(int skin, Node* parent) {
    Node* root = Node::Create("GroundBot", parent);
    root->SetTag("bot");
    Node* body = AddPart(root, "body", "kit_bevel_box", {0, 0.38f, 0}, {0.7f, 0.36f, 0.9f},
                         MatTextured(BotSkinName(skin)));
    // Dome, beacon, antenna and sensor use the body's scaled space, where y = 0.5 is its top face.
    // The dome is centred on that face, 0.56 above the ground, so its lower half is buried.
    AddPart(body, "dome", "kit_sphere", {0, 0.5f, -0.05f}, {0.6f, 0.7f, 0.55f}, MatLit(pal::machineDark));
    AddPart(body, "beacon", "kit_sphere", {0, 0.9f, -0.05f}, {0.18f, 0.3f, 0.16f},
                           MatGlow(pal::lightRed));
    // Centre 1.1 less half of 1.2 gives 0.5, so the antenna stands exactly on the body's top.
    AddPart(body, "antenna", "kit_cylinder_flat", {0.22f, 1.1f, -0.3f}, {0.03f, 1.2f, 0.03f}, MatLit(pal::gunMetal));
    AddPart(body, "sensor", "kit_box", {0, 0.1f, 0.51f}, {0.5f, 0.25f, 0.04f}, MatGlow(pal::hazard));
    Node* wheels = AddJoint(root, "wheels", {0, 0.18f, 0});
    for (int i = 0; i < 4; ++i) {
        float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
        // The roll of 90 degrees lays the axle along x. The scale applies before the turn, so 0.36
        // is the wheel's diameter and 0.12 its width.
        AddPart(wheels, "wheel" + std::to_string(i), "kit_cylinder", {sx * 0.4f, 0, sz * 0.3f},
                {0.36f, 0.12f, 0.36f}, MatLit(pal::boots), {0, 0, 90});
    }
    // An empty tagged node; no shape is attached to it here.
    Node* hitbox = AddJoint(root, "botCollider", {0, 0.35f, 0.3f});
    hitbox->SetTag("botCollider");
    BuildHealthBar(root, 1.35f, 0.7f);
    return root;
}

Node* BuildDrum(Node* parent) {
    Node* root = Node::Create("Drum", parent);
    root->SetTag("drum");
    AddJoint(root, "blastZone", {0, 0.45f, 0});
    // Centred at half its height of 0.9, so the drum stands on y = 0.
    Node* barrel = AddPart(root, "barrel", "kit_cylinder", {0, 0.45f, 0}, {0.58f, 0.9f, 0.58f}, MatLit(pal::drumRed));
    // Ribs and lid sit on the barrel, in its unit space.
    AddPart(barrel, "ribTop", "kit_cylinder", {0, 0.2f, 0}, {1.04f, 0.04f, 1.04f}, MatLit(pal::Scale(pal::drumRed, 0.7f)));
    AddPart(barrel, "ribBottom", "kit_cylinder", {0, -0.2f, 0}, {1.04f, 0.04f, 1.04f}, MatLit(pal::Scale(pal::drumRed, 0.7f)));
    // Slightly wider than the barrel but narrower than the ribs, so the ribs stay proud of it. It
    // covers -0.08 to 0.08 and does not reach them.
    AddPart(barrel, "band", "kit_cylinder", {0, 0, 0}, {1.02f, 0.16f, 1.02f}, MatLit(pal::hazard));
    // Centred on the top face, so half its thickness shows above the barrel.
    AddPart(barrel, "lid", "kit_cylinder", {0, 0.5f, 0}, {0.96f, 0.02f, 0.96f}, MatLit(pal::Scale(pal::drumRed, 0.6f)));
    AddPart(barrel, "cap", "kit_cylinder_flat", {0.25f, 0.53f, 0.1f}, {0.16f, 0.05f, 0.16f}, MatLit(pal::gunMetal));
    return root;
}

// Each piece is modelled with y = 0 as ground level and is about one unit high. A kind without a
// case would return null.
Node* BuildCover(CoverKind kind, Node* parent) {
    Node* root = nullptr;
    switch (kind) {
        case CoverKind::Crate: {
            root = Node::Create("Crate", parent);
            Material wood = MatLit(pal::wood), frame = MatLit(pal::Scale(pal::wood, 0.65f));
            AddPart(root, "box", "kit_box", {0, 0.5f, 0}, {1.2f, 1.0f, 1.0f}, wood);
            for (int i = 0; i < 4; ++i) {
                // Bit 0 picks the bottom or top rail and bit 1 the back or front. At 0.05 and 0.95
                // the rails, 0.1 high, end flush with the box's bottom and top.
                float sy = (i & 1) ? 0.95f : 0.05f;
                float sz = (i & 2) ? 0.5f : -0.5f;
                AddPart(root, "rail" + std::to_string(i), "kit_box", {0, sy, sz}, {1.24f, 0.1f, 0.06f}, frame);
            }
            // Tilted 38 degrees, a brace of 1.35 spans about 1.06 across and 0.83 up, which stays
            // within the 1.2 by 1.0 face. It is 0.01 thinner than the rails, so their faces do not
            // coincide where they cross.
            for (float sz : {-0.5f, 0.5f})
                AddPart(root, sz < 0 ? "braceBack" : "braceFront", "kit_box", {0, 0.5f, sz}, {1.35f, 0.1f, 0.05f},
                        frame, {0, 0, 38});
            break;
        }
        case CoverKind::Sandbags: {
            root = Node::Create("Sandbags", parent);
            for (int row = 0; row < 4; ++row) {
                // Rows alternate three and two bags like brickwork: x is -0.4, 0, 0.4 in one row
                // and -0.2, 0.2 in the next, so each upper bag sits over a gap.
                int count = row % 2 ? 2 : 3;
                float w = 1.2f / 3.0f;
                for (int i = 0; i < count; ++i) {
                    float x = (i - (count - 1) * 0.5f) * w;
                    // Gives 0.9 or 1.0 by turns, so neighbours in a row differ in shade.
                    float shade = 0.9f + 0.1f * ((row + i) % 2);
                    // The roll of 90 degrees lays the capsule along x, which makes 0.28 its
                    // height. Rows rise by only 0.23, so they overlap and no gaps show.
                    AddPart(root, "bag" + std::to_string(row) + std::to_string(i), "kit_capsule",
                            {x, 0.13f + row * 0.23f, (row % 2) * 0.04f}, {0.28f, w * 0.55f, 0.5f},
                            MatLit(pal::Scale(pal::sand, shade)), {0, 0, 90});
                }
            }
            break;
        }
        case CoverKind::Concrete: {
            root = Node::Create("ConcreteBarrier", parent);
            Material c = MatLit(pal::concrete);
            // The barrier is stacked without gaps: base from 0 to 0.3, core to 0.6, top to 1.0.
            AddPart(root, "base", "kit_bevel_box", {0, 0.15f, 0}, {1.3f, 0.3f, 0.7f}, c);
            AddPart(root, "slopeFront", "kit_wedge", {0, 0.45f, 0.2f}, {1.3f, 0.3f, 0.2f}, c, {0, 180, 0});
            AddPart(root, "slopeBack", "kit_wedge", {0, 0.45f, -0.2f}, {1.3f, 0.3f, 0.2f}, c);
            AddPart(root, "core", "kit_box", {0, 0.45f, 0}, {1.3f, 0.3f, 0.2f}, c);
            AddPart(root, "top", "kit_bevel_box", {0, 0.8f, 0}, {1.3f, 0.4f, 0.22f}, c);
            // The top's front face is at z = 0.11, and the stripe rests against it from 0.11 to
            // 0.12.
            AddPart(root, "stripe", "kit_box", {0, 0.85f, 0.115f}, {1.0f, 0.08f, 0.01f}, MatLit(pal::hazard));
            break;
        }
    }
    return root;
}

// The origin is at the middle of the base. The cap sits on top of `size.y`, so the finished height
// is 0.1 more than asked, with an overhang of 0.05 on each side.
Node* BuildWall(Vec3 size, WallKind kind, Node* parent) {
    Node* root = Node::Create(kind == WallKind::Brick ? "BrickWall" : "ConcreteWall", parent);
    Color c = kind == WallKind::Brick ? pal::brick : pal::concrete;
    AddPart(root, "wall", "kit_box", {0, size.y * 0.5f, 0}, size, MatLit(c));
    AddPart(root, "cap", "kit_box", {0, size.y + 0.05f, 0}, {size.x + 0.1f, 0.1f, size.z + 0.1f},
            MatLit(pal::Scale(c, 0.8f)));
    // Courses lie at multiples of 0.6 strictly below the top: a height of 2 gives three, at 0.6,
    // 1.2 and 1.8, and a height of 0.5 gives none. The extra 0.01 lets them stand out by 0.005, so
    // their faces do not coincide with the wall's.
    if (kind == WallKind::Brick) {
        // A few darker courses break up the flat face.
        for (int i = 1; i * 0.6f < size.y; ++i)
            AddPart(root, "course" + std::to_string(i), "kit_box", {0, i * 0.6f, 0}, {size.x + 0.01f, 0.04f, size.z + 0.01f},
                    MatLit(pal::Scale(c, 0.75f)));
    }
    return root;
}

// `size.y` is the depth along z. A size of 40 by 120 gives scales of 0.5 and 1.5, while the y
// scale stays 1 so that bumps keep their height.
Node* BuildGround(Vec2 size, Node* parent) {
    // The kit ground is 80 units square with gentle colour and height variation.
    return AddPart(parent, "Ground", "kit_ground", {0, 0, 0}, {size.x / 80.0f, 1, size.y / 80.0f}, MatLit(pal::ground));
}

Node* BuildSkyDome(Node* parent) {
    Node* sky = AddPart(parent, "SkyDome", "kit_sky_dome", {0, 0, 0}, Vec3(1), MatGlow(Color::White()));
    // Has to follow AddPart, since it edits the material on the renderer that the new node
    // carries.
    sky->GetComponent<MeshRenderer>()->material.emission = Color::Clear();
    return sky;
}

}  // namespace cl::art
