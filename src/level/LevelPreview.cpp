/*
 * Builds a still view of one level's street without the controller, spawner or overlay. The stored
 * level number leads to a table row, the row to a layout, and the layout to the world; figures and
 * a camera are then hung below the world's root. The figures read their places from the built
 * world, so it has to exist first.
 */
#include "level/LevelPreview.h"

#include "art/Animations.h"
#include "art/Models.h"
#include "hub/PrefKeys.h"
#include "level/LevelData.h"
#include "level/LevelWorld.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Render.h"

#include <algorithm>

namespace cl {

namespace {
// Figures where the game will put them: the player crouched at the left
// cover, soldiers in three ground cover points and a sniper on a roof.
void Figures(const LevelWorld& w) {
    // One parent for all the figures, itself below the world's root, so they belong to the same
    // tree as the street.
    Node* cast = Node::Create("PreviewFigures", w.root.Get());
    Node* player = art::BuildPlayer(1, cast);
    player->SetLocalPosition(w.leftTarget->Position());
    art::PlayClip(player, "Crouch", 0.4f);
    const art::SoldierKind kinds[] = {art::SoldierKind::Rifleman, art::SoldierKind::Grenadier,
                                      art::SoldierKind::Rifleman};
    // Stops at the shorter of the two lists, so a layout with one or two ground cover points just
    // shows fewer soldiers.
    for (size_t i = 0; i < 3 && i < w.groundCoverPoints.size(); ++i) {
        Node* s = art::BuildSoldier(kinds[i], cast);
        s->SetLocalPosition(w.groundCoverPoints[i]->Position());
        s->SetLocalEulerAngles({0, 180, 0});
        // The middle soldier crouches and the others fire. The last argument grows with the index
        // (0, 0.3, 0.6), so the two firing soldiers do not get the same value.
        art::PlayClip(s, i == 1 ? "Crouch" : "StandAndFire", 0.3f * i);
    }
    if (!w.topCoverPoints.empty()) {
        Node* s = art::BuildSoldier(art::SoldierKind::Sniper, cast);
        s->SetLocalPosition(w.topCoverPoints.front()->Position());
        s->SetLocalEulerAngles({0, 160, 0});
        art::PlayClip(s, "StandAndFire", 0.2f);
    }
}
}  // namespace

void BuildLevelPreviewScene() {
    // The stored level's layout, so any level's street can be looked at.
    const int level = std::max(1, Prefs::GetInt(PrefKeys::selectedLevel, 1));
    auto row = LevelRowFor(level);
    // Without a row there is nothing to ask a layout for; both failures end in the same empty
    // value and leave the scene unbuilt.
    auto layout = row ? LayoutFor(*row) : std::nullopt;
    if (!layout) {
        Log::Write("LevelPreview: no layout to show");
        return;
    }
    const LevelWorld w = BuildLevelWorld(*layout);
    Figures(w);
    Node* cam = Node::Create("PreviewCamera", w.root.Get());
    cam->SetTag("MainCamera");
    cam->SetLocalPosition(w.cameraPosition);
    cam->SetLocalEulerAngles(w.cameraEuler);
    auto* camera = cam->AddComponent<Camera>();
    // The same field of view as the level's own camera, so the framing matches the start of play.
    camera->fieldOfView = 60;
    camera->farClip = w.cameraFarClip;
    camera->backgroundColor = w.skyColor;
}

void RegisterLevelPreviewScene() { Scenes::Register("LevelPreview", BuildLevelPreviewScene); }

}  // namespace cl
