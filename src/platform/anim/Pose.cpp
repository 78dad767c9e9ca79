// Poses, clips, avatars and putting a pose on a character's bones.
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {

// q and -q are the same rotation; flipping b when the dot product is negative makes the blend take
// the shorter way round.
Quat Slerp(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

// ======================================================================== Pose

Pose& Pose::SetPosition(const std::string& bone, Vec3 p) {
    // Creates the bone's entry on first use. The channel bit is what makes the value count:
    // blending and applying ignore a channel whose bit is not set.
    auto& b = bones[bone];
    b.position = p;
    b.channels |= BonePose::kPosition;
    return *this;
}

Pose& Pose::SetRotation(const std::string& bone, Quat q) {
    auto& b = bones[bone];
    b.rotation = glm::normalize(q);
    b.channels |= BonePose::kRotation;
    return *this;
}

Pose& Pose::SetEuler(const std::string& bone, Vec3 degrees) { return SetRotation(bone, math::FromEuler(degrees)); }

Pose& Pose::SetScale(const std::string& bone, Vec3 s) {
    auto& b = bones[bone];
    b.scale = s;
    b.channels |= BonePose::kScale;
    return *this;
}

const BonePose* Pose::Find(const std::string& bone) const {
    auto it = bones.find(bone);
    return it == bones.end() ? nullptr : &it->second;
}

Pose Pose::Blend(const Pose& a, const Pose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0) {
        // At zero weight the values of a are kept exactly, without a pass through Slerp; b only
        // fills the gaps.
        Pose out = a;
        for (auto& [name, bb] : b.bones) {
            auto& o = out.bones[name];
            if (!(o.channels & BonePose::kPosition) && (bb.channels & BonePose::kPosition)) o.position = bb.position;
            if (!(o.channels & BonePose::kRotation) && (bb.channels & BonePose::kRotation)) o.rotation = bb.rotation;
            if (!(o.channels & BonePose::kScale) && (bb.channels & BonePose::kScale)) o.scale = bb.scale;
            // Merged last, because the tests above need to see the channels as a had them.
            o.channels |= bb.channels;
        }
        return out;
    }
    Pose out = a;
    for (auto& [name, bb] : b.bones) {
        auto it = out.bones.find(name);
        if (it == out.bones.end()) {
            out.bones.emplace(name, bb);
            continue;
        }
        BonePose& o = it->second;
        // Both masks are taken before o.channels changes, so that a channel copied from b is not
        // mistaken for a shared one.
        const uint8_t both = o.channels & bb.channels;
        const uint8_t onlyB = bb.channels & ~o.channels;
        if (both & BonePose::kPosition) o.position = glm::mix(o.position, bb.position, t);
        if (both & BonePose::kRotation) o.rotation = Slerp(o.rotation, bb.rotation, t);
        if (both & BonePose::kScale) o.scale = glm::mix(o.scale, bb.scale, t);
        if (onlyB & BonePose::kPosition) o.position = bb.position;
        if (onlyB & BonePose::kRotation) o.rotation = bb.rotation;
        if (onlyB & BonePose::kScale) o.scale = bb.scale;
        o.channels |= bb.channels;
    }
    return out;
}

// ======================================================================== AnimationClip

AnimationClip& AnimationClip::AddKey(float time, Pose p) {
    Key k{time, std::move(p)};
    // Keeps the keys sorted by time, as the binary search in Sample needs. A key at a time already
    // taken goes after the earlier ones.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& x) { return t < x.time; });
    keys.insert(it, std::move(k));
    return *this;
}

Pose AnimationClip::Sample(float time) const {
    if (keys.empty()) return {};
    const float len = Length();
    if (keys.size() == 1 || len <= 0) return keys.front().pose;
    if (loop) {
        time = std::fmod(time, len);
        // fmod keeps the sign of its first argument: at -0.5 in a 2 s clip it gives -0.5, which
        // becomes 1.5.
        if (time < 0) time += len;
    }
    if (time <= keys.front().time) return keys.front().pose;
    if (time >= len) return keys.back().pose;
    // Finds the first key later than time. The first key is not later, as checked above, so it - 1
    // exists. With keys at 1 and 3 and time 1.5, the blend weight is 0.5 / 2 = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& x) { return t < x.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    return Pose::Blend(a.pose, b.pose, span > 0 ? (time - a.time) / span : 1.0f);
}

// ======================================================================== Avatar and applying

Node* Avatar::Resolve(const Node& root, const std::string& bone) const {
    auto it = bones.find(bone);
    if (it != bones.end()) return root.Find(it->second);
    return nullptr;
}

namespace {
// A bone the avatar lists is looked up at its mapped place alone, with no search by name if that
// fails. Other bones are tried from the root first, then deep in each living child in order, and
// the first match wins.
Node* ResolveBone(Node& root, const std::string& bone, const Avatar* avatar) {
    if (avatar) {
        auto it = avatar->bones.find(bone);
        if (it != avatar->bones.end()) return root.Find(it->second);
    }
    if (Node* n = root.Find(bone)) return n;
    for (Node* c : root.Children())
        if (c->IsAlive())
            if (Node* n = c->FindDeep(bone)) return n;
    return nullptr;
}
}  // namespace

// Returns how many bones were found. Below full weight it mixes from the node's present values, so
// repeated calls creep closer: from 0 towards 10 at weight 0.5 gives 5, then 7.5.
int ApplyPose(Node& root, const Pose& pose, const Avatar* avatar, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0) return 0;
    int found = 0;
    for (auto& [name, b] : pose.bones) {
        Node* n = ResolveBone(root, name, avatar);
        if (!n) continue;
        ++found;
        if (b.channels & BonePose::kPosition)
            n->SetLocalPosition(weight >= 1 ? b.position : glm::mix(n->LocalPosition(), b.position, weight));
        if (b.channels & BonePose::kRotation)
            n->SetLocalRotation(weight >= 1 ? b.rotation : Slerp(n->LocalRotation(), b.rotation, weight));
        if (b.channels & BonePose::kScale)
            n->SetLocalScale(weight >= 1 ? b.scale : glm::mix(n->LocalScale(), b.scale, weight));
    }
    return found;
}

// Full-weight version of ApplyPose that remembers the nodes it found. The cache is keyed by bone
// name and cleared when the avatar pointer changes, not when the root does, so one BoneBindings
// belongs to one root.
int BoneBindings::Apply(Node& root, const Pose& pose, const Avatar* av) {
    if (av != avatar) {
        avatar = av;
        nodes.clear();
    }
    int found = 0;
    for (auto& [name, b] : pose.bones) {
        Node* n = nullptr;
        auto it = nodes.find(name);
        if (it != nodes.end()) n = it->second.Get();
        // Reached for a new bone and for a remembered node that is no longer there. Bones not
        // found are not remembered, so one added to the character later is picked up.
        if (!n) {
            n = ResolveBone(root, name, av);
            if (!n) continue;
            nodes[name] = n;
        }
        ++found;
        if (b.channels & BonePose::kPosition) n->SetLocalPosition(b.position);
        if (b.channels & BonePose::kRotation) n->SetLocalRotation(b.rotation);
        if (b.channels & BonePose::kScale) n->SetLocalScale(b.scale);
    }
    return found;
}

}  // namespace cl
