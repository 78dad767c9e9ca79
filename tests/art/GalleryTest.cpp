/*
 * Boots the gallery scene without a window and checks what stands in it, where it falls on the
 * screen and that it keeps moving. The fixture registers and boots the scene anew for each test,
 * which then searches the engine's live nodes and components by name. Expected counts come from
 * the clip list, the skin count, the picture names and the level count, so a new clip or picture
 * must also find a place in the gallery.
 */
#include "art/Gallery.h"
#include "art/Models.h"
#include "art/Pictures.h"
#include "art/Poses.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/anim/Animation.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cl::art {
namespace {

class Gallery : public test::EngineFixture {
protected:
    // The order matters: the base fixture comes first because engine is used here, the screen is
    // reset before the scene is laid out against it, and the scene must be registered before its
    // index can be looked up.
    void SetUp() override {
        test::EngineFixture::SetUp();
        Screen::Reset();
        RegisterGalleryScene();
        engine->Boot(Scenes::IndexOf("Gallery"));
    }
    // Reading a name that is not in the returned map yields 0, so an absent model fails its count
    // check instead of throwing.
    std::map<std::string, int> CountByName() const {
        std::map<std::string, int> n;
        for (Node* node : engine->Nodes()) ++n[node->Name()];
        return n;
    }
};

TEST_F(Gallery, BuildsHeadlessWithEveryModelInEveryPose) {
    EXPECT_EQ(engine->ActiveSceneName(), "Gallery");
    auto count = CountByName();
    // Each character is expected once per clip, one figure for each pose.
    const int poses = static_cast<int>(AllClips().size());
    for (const char* character : {"Sniper", "Rifleman", "Grenadier", "PlayerHawk", "PlayerBolt", "PlayerRanger", "PlayerViper"})
        EXPECT_EQ(count[character], poses) << character;
    EXPECT_EQ(count["Drone"], kBotSkins);
    EXPECT_EQ(count["GroundBot"], kBotSkins);
    for (const char* one : {"Drum", "Crate", "Sandbags", "ConcreteBarrier", "BrickWall", "ConcreteWall", "Explosion",
                            "Tracer", "Sparks", "Ground", "SkyDome", "Sun", "GalleryCamera"})
        EXPECT_GE(count[one], 1) << one;
    EXPECT_GE(count["BulletHole"], 1);
    EXPECT_GE(count["BloodSplat"], 1);
    // Every skin appears once among the drones and the bots.
    std::set<std::string> skins;
    // Renderers without a texture are passed over, as the name is read through the pointer.
    for (auto* r : engine->FindComponents<MeshRenderer>())
        if (r->material.texture) skins.insert(r->material.texture->Name());
    for (int i = 0; i < kBotSkins; ++i) {
        EXPECT_TRUE(skins.count(DroneSkinName(i)));
        EXPECT_TRUE(skins.count(BotSkinName(i)));
    }
}

TEST_F(Gallery, ShowsEveryPictureOnScreen) {
    std::set<std::string> shown;
    for (auto* img : engine->FindComponents<OverlayImage>()) {
        // Has to end the test when it fails, since the lines below all read the texture's name.
        ASSERT_TRUE(img->texture) << img->GetNode()->Name();
        shown.insert(img->texture->Name());
        Rect r = img->ScreenRect();
        EXPECT_GE(r.x, 0) << img->texture->Name();
        EXPECT_GE(r.y, 0) << img->texture->Name();
        EXPECT_LE(r.xMax(), Screen::width) << img->texture->Name();
        EXPECT_LE(r.yMax(), Screen::height) << img->texture->Name();
    }
    for (auto& name : PictureNames()) EXPECT_TRUE(shown.count(name)) << name;
    // The level map carries its 40 places.
    int places = 0;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Its true or false adds 1 or 0 to the count.
    for (Node* n : engine->Nodes()) places += n->Name().rfind("levelPlace", 0) == 0;
    EXPECT_EQ(places, kLevelCount);
}

TEST_F(Gallery, CameraFramesTheModelsAboveThePictureStrip) {
    Camera* cam = Camera::Main();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->GetNode()->Name(), "GalleryCamera");
    float stripTop = 0;
    // Finds the highest top edge among the pictures whose lower edge is under 300. One at y 10
    // with a height of 64 raises the limit to 74. The level map is left out, so it does not count
    // as part of the strip.
    for (auto* img : engine->FindComponents<OverlayImage>())
        if (img->texture->Name() != "level_map" && img->ScreenRect().y < 300) stripTop = std::max(stripTop, img->ScreenRect().yMax());
    const std::set<std::string> models = {"Sniper", "Rifleman", "Grenadier", "PlayerHawk", "PlayerBolt", "PlayerRanger",
                                          "PlayerViper", "Drone", "GroundBot", "Drum", "Crate", "Sandbags",
                                          "ConcreteBarrier", "BrickWall", "ConcreteWall", "Explosion"};
    int checked = 0;
    for (Node* n : engine->Nodes()) {
        if (!models.count(n->Name())) continue;
        ++checked;
        // Tests the model's origin and a point 1.8 above it, about head height on a figure, so
        // that neither end is cut off.
        for (Vec3 p : {n->Position(), n->Position() + Vec3(0, 1.8f, 0)}) {
            Vec3 s = cam->WorldToScreenPoint(p);
            // A point behind the camera can still project to coordinates inside the screen, so the
            // depth is checked as well.
            EXPECT_GT(s.z, 0) << n->Name();
            EXPECT_GT(s.x, 0) << n->Name();
            EXPECT_LT(s.x, Screen::width) << n->Name();
            EXPECT_GT(s.y, stripTop) << n->Name() << " hidden behind the pictures";
            EXPECT_LT(s.y, Screen::height) << n->Name();
        }
    }
    // Guards against an empty pass: if the names stopped matching, the loop would check nothing
    // and succeed.
    EXPECT_GT(checked, 60);
}

TEST_F(Gallery, KeepsAnimatingFrameAfterFrame) {
    Node* runner = nullptr;
    for (Node* n : engine->Nodes())
        if (n->Name() == "Rifleman")
            if (auto* p = n->GetComponent<AnimationPlayer>(); p && p->GetClip("Run")) runner = n;
    ASSERT_TRUE(runner);
    Quat before = runner->FindDeep("legL")->LocalRotation();
    Frame(10);
    EXPECT_NE(before, runner->FindDeep("legL")->LocalRotation());
    // With the 10 frames above this makes 210, time for an effect that plays only once to finish
    // and be removed.
    Frame(200);
    EXPECT_TRUE(engine->Find("Explosion")) << "the gallery's explosion loops";
    EXPECT_TRUE(engine->Find("Sparks"));
}

}  // namespace
}  // namespace cl::art
