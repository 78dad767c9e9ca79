// The hub and the menus laid out on screens of other shapes than the
// reference one, and the texts that follow the interface language.
#include "support/GameFixture.h"

#include "platform/Canvas.h"

namespace cl::test {
namespace {

// Boots the game to the menu and checks the resulting UI nodes: their screen rectangles after a
// rebuild at several resolutions, and one caption before and after a language switch. Nodes are
// looked up by name, so renaming one breaks these tests.
class ScreenFitTest : public GameFixture {};

TEST_F(ScreenFitTest, HudAndMenuStayOnScreenAtPhoneSizes) {
    struct Size { int w, h; };
    for (Size s : {Size{1280, 720}, Size{2400, 1080}, Size{800, 480}, Size{1024, 768}}) {
        Screen::width = s.w;
        Screen::height = s.h;
        // Destroys the old engine before the scenes are cleared and registered again; assigning
        // the new one alone would construct it while the old still lived.
        engine.reset();
        Scenes::Clear();
        RegisterGame();
        engine = std::make_unique<Engine>();
        // Set again so the boot uses this size whatever constructing the engine left there.
        Screen::width = s.w;
        Screen::height = s.h;
        BootToMenu();
        const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        for (const char* name : {"pauseButton5", "newGameButton1", "continueButton", "helpButton2", "killCounter",
                                 "healthFrame", "yesButton104", "noButton101"}) {
            Node* n = Named(name);
            // A missing node ends the whole test here, before the dereference below, so later
            // sizes are not tried.
            ASSERT_NE(n, nullptr) << name;
            const Rect r = n->GetComponent<RectTransform>()->ScreenRect();
            // Two opposite corners suffice, both areas being upright rectangles.
            EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.xMax(), r.yMax()}))
                << name << " leaves the " << s.w << "x" << s.h << " screen";
        }
        // Full-screen pictures cover the whole screen.
        for (const char* name : {"loadingBg", "blackBg"}) {
            const Rect r = Named(name)->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_NEAR(r.width, s.w, 1.0f) << name;
            EXPECT_NEAR(r.height, s.h, 1.0f) << name;
        }
    }
}

TEST_F(ScreenFitTest, LoadingCaptionFollowsTheLanguage) {
    BootToMenu();
    auto* caption = Named("loadingCaption")->GetComponent<CanvasText>();
    EXPECT_EQ(caption->text, "Loading...");
    EXPECT_FALSE(caption->rightToLeft);
    Monitor::selectedLanguage = 1;
    // The switch is checked after one frame, through the same component pointer, so the caption
    // must be updated in place.
    Frame();
    EXPECT_EQ(caption->text, "جارٍ التحميل...");
    EXPECT_TRUE(caption->rightToLeft);
}

}  // namespace
}  // namespace cl::test
