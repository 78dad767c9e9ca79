/*
 * Builds short-lived effects out of kit meshes, lines and a light, and moves them with behaviours
 * that work out each frame from an age summed from Time::deltaTime. The build functions and the
 * behaviours agree on child nodes: ExplosionEffect finds its parts by name, while SparkBurst
 * treats every child as a spark, so renaming or adding children changes the motion. When their
 * time is up these two destroy their node or, if looping, start again from age zero. Muzzle
 * flashes and decals get no behaviour here and stay until the caller removes them.
 */
#include "art/Effects.h"

#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Parts.h"
#include "platform/Render.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace cl::art {

namespace pal = palette;

// Multiplying on the right turns the node about its own axes, not its parent's. At the default 90
// degrees per second, a 0.5 second step turns it 45.
void Spinner::Update() { N().SetLocalRotation(N().LocalRotation() * math::FromEuler(degreesPerSecond * Time::deltaTime)); }

void FadeAndDie::Update() {
    auto lines = N().GetComponentsInChildren<LineRenderer>();
    auto meshes = N().GetComponentsInChildren<MeshRenderer>();
    // Alphas are read on the first update, so colours set after the component was added still
    // count. Lines come first and then meshes; the loops below share one index and must keep that
    // order.
    if (startAlpha.empty()) {
        for (auto* l : lines) startAlpha.push_back(l->material.color.a);
        for (auto* m : meshes) startAlpha.push_back(m->material.color.a);
    }
    age += Time::deltaTime;
    // With a life of 0.1, an age of 0.025 leaves 0.75 of the starting alpha. A life of zero or
    // less avoids the division, keeps full alpha and never destroys the node.
    float k = life > 0 ? std::clamp(1.0f - age / life, 0.0f, 1.0f) : 1.0f;
    size_t i = 0;
    for (auto* l : lines)
        if (i < startAlpha.size()) l->material.color.a = startAlpha[i++] * k;
    for (auto* m : meshes)
        if (i < startAlpha.size()) m->material.color.a = startAlpha[i++] * k;
    if (life > 0 && age >= life) Destroy(GetNode());
}

void SparkBurst::Start() {
    Vec3 n = math::Normalize(N().Forward());
    // The cross product with the y axis shrinks towards zero as the normal nears vertical, so the
    // x axis stands in from 0.9 up.
    Vec3 side = std::abs(n.y) < 0.9f ? math::Normalize(math::Cross(n, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    Vec3 up = math::Cross(side, n);
    for (int i = 0; i < N().ChildCount(); ++i) {
        // Hashes of the child index replace random numbers, so every burst repeats the same
        // pattern. The differing second arguments keep angle, spread and speed from following one
        // another.
        float a = Hash01(i, 11) * 6.2831853f, spread = 0.3f + 0.7f * Hash01(i, 12);
        Vec3 dir = math::Normalize(n + (side * std::cos(a) + up * std::sin(a)) * spread);
        // The direction is in world space but the sparks move by local position, so it is
        // converted through a point one unit away from the node.
        velocity.push_back(N().InverseTransformPoint(N().Position() + dir) * speed * (0.6f + 0.8f * Hash01(i, 13)));
        origin.push_back(N().Child(i)->LocalPosition());
    }
}

void SparkBurst::Update() {
    age += Time::deltaTime;
    if (age >= life) {
        if (!loop) {
            Destroy(GetNode());
            return;
        }
        age = 0;
    }
    float k = age / life;
    // Bounded by velocity as well, since children added after Start have no entry there.
    for (int i = 0; i < N().ChildCount() && i < static_cast<int>(velocity.size()); ++i) {
        Node* s = N().Child(i);
        Vec3 p = origin[i] + velocity[i] * age - Vec3(0, 4.9f, 0) * age * age;
        s->SetLocalPosition(p);
        float scale = 0.06f * (1.0f - k);
        s->SetLocalScale({scale, scale * 2.5f, scale});
        // The turn of 90 degrees about x lays the quad's long y side along its flight. A zero
        // velocity has no direction to look along, so it is skipped.
        if (math::Length(velocity[i]) > 0) s->SetLocalRotation(math::LookRotation(velocity[i]) * math::FromEuler({90, 0, 0}));
    }
}

void ExplosionEffect::Update() {
    age += Time::deltaTime;
    if (age >= duration) {
        if (!loop) {
            Destroy(GetNode());
            return;
        }
        age = 0;
    }
    float t = age / duration;
    if (Node* ball = N().Find("fireball")) {
        // Cubic ease-out over the first 0.25 seconds: halfway, at 0.125, it has already reached
        // 0.875. The slow shrink below runs over the whole duration, so with size 2 and duration
        // 1.6 the ball measures about 1.89 at 0.25 seconds.
        float grow = 1.0f - std::pow(1.0f - std::clamp(age / 0.25f, 0.0f, 1.0f), 3.0f);
        float s = size * (0.2f + 0.8f * grow) * (1.0f - 0.35f * t);
        ball->SetLocalScale(Vec3(s));
        if (auto* r = ball->GetComponent<MeshRenderer>()) {
            // Full until 0.15 seconds and gone at 0.65. These are seconds, not shares of the
            // duration, so a longer duration stretches the smoke but not the fire.
            float fade = std::clamp(1.0f - (age - 0.15f) / 0.5f, 0.0f, 1.0f);
            Color hot = pal::Mix(pal::flash, pal::fire, std::clamp(age / 0.3f, 0.0f, 1.0f));
            r->material.color = pal::WithAlpha(hot, fade);
            r->material.emission = pal::Scale(hot, fade);
        }
    }
    if (Node* flash = N().Find("flash"))
        if (auto* l = flash->GetComponent<Light>()) l->intensity = 4.0f * std::max(0.0f, 1.0f - age / 0.3f);
    for (int i = 0; i < N().ChildCount(); ++i) {
        Node* puff = N().Child(i);
        // Matches the start of the name only. The index counts every child, so the first puff
        // normally has index 2, after the fireball and the flash.
        if (puff->Name().rfind("smoke", 0) != 0) continue;
        float a = i * 2.399f;  // golden angle spreads the puffs evenly
        float lift = 0.2f + 0.9f * t;
        Vec3 dir(std::cos(a) * 0.45f, lift, std::sin(a) * 0.45f);
        puff->SetLocalPosition(dir * size * (0.4f + 0.6f * t));
        puff->SetLocalScale(Vec3(size * (0.35f + 0.45f * t) * (0.8f + 0.3f * Hash01(i, 5))));
        if (auto* r = puff->GetComponent<MeshRenderer>()) {
            // Smoke fades in between 0.1 and 0.3 seconds while it thins out over the whole
            // duration. Halfway through the default 1.6 seconds its alpha is 0.8 * 1 * 0.5 = 0.4.
            float in = std::clamp((age - 0.1f) / 0.2f, 0.0f, 1.0f), out = std::clamp(1.0f - t, 0.0f, 1.0f);
            r->material.color = pal::WithAlpha(pal::Mix(pal::fire, pal::smoke, std::clamp(age / 0.5f, 0.0f, 1.0f)),
                                               0.8f * in * out);
        }
    }
}

namespace {

Quat FacingOut(Vec3 normal) {
    Vec3 n = math::Length(normal) > 1e-6f ? math::Normalize(normal) : Vec3(0, 1, 0);
    // The kit quad faces -z: point its -z along the normal.
    Vec3 up = std::abs(n.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The up vector must not run parallel to the view direction, hence the switch to z for floors
    // and ceilings.
    return math::LookRotation(-n, up);
}

Material Decal(const std::string& texture, Color c = Color::White()) {
    Material m = MatTextured(texture, c, Shading::Lit);
    m.transparent = true;
    return m;
}

}  // namespace

Node* BuildMuzzleFlash(Node* parent) {
    Node* root = AddJoint(parent, "muzzleFlash", {0, 0, 0});
    Material m = MatTextured("muzzle_flash", pal::flash, Shading::Unlit);
    m.transparent = true;
    m.emission = pal::flash;
    // Two quads along the barrel (one upright, one flat) and a star facing forward.
    AddPart(root, "flashSide", "kit_quad", {0, 0, 0.15f}, {0.3f, 0.22f, 1}, m, {0, 90, 0});
    AddPart(root, "flashTop", "kit_quad", {0, 0, 0.15f}, {0.22f, 0.3f, 1}, m, {90, 0, 0});
    AddPart(root, "flashFront", "kit_quad", {0, 0, 0.02f}, {0.2f, 0.2f, 1}, m, {0, 0, 45});
    return root;
}

Node* BuildTracer(Vec3 from, Vec3 to, float life, Node* parent) {
    Node* n = Node::Create("Tracer", parent);
    auto* line = n->AddComponent<LineRenderer>();
    line->points = {from, to};
    line->startWidth = 0.035f;
    line->endWidth = 0.012f;
    line->material = MatGlow(pal::WithAlpha(pal::flash, 0.9f));
    if (life > 0) n->AddComponent<FadeAndDie>()->life = life;
    return n;
}

Node* BuildSparks(Vec3 at, Vec3 normal, int count, bool loop, Node* parent) {
    EnsureArt();
    Node* n = Node::Create("Sparks", parent);
    n->SetPosition(at);
    // SparkBurst::Start reads the burst's direction from the node's forward axis, so the rotation
    // has to be set before it runs.
    n->SetRotation(math::LookRotation(math::Length(normal) > 1e-6f ? normal : Vec3(0, 1, 0)));
    Material m = MatTextured("spark", pal::accentLit, Shading::Unlit);
    m.transparent = true;
    m.emission = pal::accentLit;
    for (int i = 0; i < std::max(count, 1); ++i) AddPart(n, "spark" + std::to_string(i), "kit_quad", {0, 0, 0}, Vec3(0.05f), m);
    auto* b = n->AddComponent<SparkBurst>();
    b->loop = loop;
    return n;
}

Node* BuildBulletHole(Vec3 at, Vec3 normal, Node* parent) {
    Node* n = AddPart(parent, "BulletHole", "kit_quad", {0, 0, 0}, Vec3(0.14f), Decal("bullet_hole"));
    n->SetPosition(at + math::Normalize(math::Length(normal) > 1e-6f ? normal : Vec3(0, 1, 0)) * 0.01f);
    n->SetRotation(FacingOut(normal));
    return n;
}

Node* BuildBloodSplat(Vec3 at, Vec3 normal, float size, Node* parent) {
    Node* n = AddPart(parent, "BloodSplat", "kit_quad", {0, 0, 0}, Vec3(size), Decal("blood_splat"));
    // Slightly further out than a bullet hole's 0.01, so the two do not share a plane where they
    // overlap.
    n->SetPosition(at + math::Normalize(math::Length(normal) > 1e-6f ? normal : Vec3(0, 1, 0)) * 0.012f);
    n->SetRotation(FacingOut(normal));
    return n;
}

Node* BuildExplosion(Vec3 at, float size, bool loop, Node* parent) {
    Node* root = Node::Create("Explosion", parent);
    root->SetPosition(at);
    Material fire = MatGlow(pal::WithAlpha(pal::flash, 0.95f));
    AddPart(root, "fireball", "kit_icosphere_smooth", {0, 0, 0}, Vec3(size * 0.2f), fire);
    Node* flash = AddJoint(root, "flash", {0, 0.3f, 0});
    auto* l = flash->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->color = pal::fire;
    l->intensity = 4.0f;
    l->range = size * 5.0f;
    // Starts fully clear, so the puffs stay unseen until ExplosionEffect fades them in.
    Material smoke = MatFlat(pal::WithAlpha(pal::smoke, 0.0f));
    smoke.transparent = true;
    for (int i = 0; i < 6; ++i) AddPart(root, "smoke" + std::to_string(i), "kit_icosphere", {0, 0, 0}, Vec3(0.01f), smoke);
    auto* e = root->AddComponent<ExplosionEffect>();
    e->size = size;
    e->loop = loop;
    return root;
}

}  // namespace cl::art
