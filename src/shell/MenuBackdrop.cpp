/*
 * Assembles the stage under one root node and returns it, so the whole set can be handled through
 * that node. Ground, sky, sun, cover and camera are always built; only the two posed figures
 * depend on the argument.
 */
#include "shell/MenuBackdrop.h"

#include "art/Animations.h"
#include "art/Models.h"
#include "platform/Component.h"
#include "platform/Render.h"

namespace cl {

namespace {
Node* Posed(Node* model, Node* parent, Vec3 at, float turn, const char* clipName) {
    model->SetParent(parent, false);
    model->SetLocalPosition(at);
    model->SetLocalEulerAngles({0, turn, 0});
    art::PlayClip(model, clipName);
    return model;
}
}  // namespace

Node* BuildMenuBackdrop(bool withFigures) {
    Node* root = Node::Create("MenuBackdrop");
    art::BuildGround({60, 60}, root);
    art::BuildSkyDome(root);
    Node* sun = Node::Create("Sun", root);
    sun->SetLocalEulerAngles({48, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFF0D8);
    light->intensity = 1.05f;

    // The player crouched behind a crate on the left, a rifleman out on the right.
    art::BuildCover(art::CoverKind::Crate, root)->SetLocalPosition({-3.4f, 0, 4.4f});
    art::BuildCover(art::CoverKind::Sandbags, root)->SetLocalPosition({4.8f, 0, 9.0f});
    art::BuildCover(art::CoverKind::Concrete, root)->SetLocalPosition({-6.0f, 0, 12});
    art::BuildDrum(root)->SetLocalPosition({6.4f, 0, 10.5f});
    if (withFigures) {
        // Shares the crate's x of -3.4 but stands at z 3.4 against the crate's 4.4, so the player
        // is on the camera's side of it and stays in view.
        Posed(art::BuildPlayer(1), root, {-3.4f, 0, 3.4f}, 10, "Crouch");
        Posed(art::BuildSoldier(art::SoldierKind::Rifleman), root, {4.4f, 0, 10.2f}, 205, "Idle");
    }

    Node* cam = Node::Create("Main Camera", root);
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 2.6f, -3.5f});
    // Tilted down 14 degrees from a height of 2.6, the view's centre meets the ground about 10.4
    // ahead, near z 6.9, between the crate and the rifleman.
    cam->SetLocalEulerAngles({14, 0, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50;
    return root;
}

}  // namespace cl
