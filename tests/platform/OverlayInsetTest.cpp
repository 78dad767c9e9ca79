// An advert banner's strip is taken from the overlay layer as from the
// canvases: overlay images and texts are placed in the rest of the screen,
// and what is drawn there is what a touch hits.
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
#include "platform/ads/HouseAds.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

using OverlayInsetTest = EngineFixture;

TEST_F(OverlayInsetTest, ABannerStripMovesOverlayElementsIntoTheRestOfTheScreen) {
    Screen::width = 1280;
    Screen::height = 720;
    Node* n = Node::Create("rightBtn");
    n->SetPosition({0.5f, 0.0f, 1});
    auto* img = n->AddComponent<OverlayImage>();
    img->pixelInset = {-50, 10, 100, 100};
    struct Case { float top, bottom; float y; };
    for (const Case c : {Case{0, 0, 10}, Case{0, 64, 74}, Case{64, 0, 10}}) {
        Canvas::SetScreenInsets(c.top, c.bottom);
        EXPECT_FLOAT_EQ(img->ScreenRect().y, c.y) << c.top << " " << c.bottom;
        EXPECT_TRUE(img->HitTest({640, c.y + 5}));
    }
    // The top of the screen: a fraction of 1 ends under a top banner.
    n->SetPosition({0.5f, 1.0f, 1});
    Canvas::SetScreenInsets(50, 0);
    EXPECT_FLOAT_EQ(img->ScreenRect().y, 720 - 50 + 10);
    Canvas::SetScreenInsets(0, 0);
}

TEST_F(OverlayInsetTest, ABannerThatComesOrGoesDuringAPressWaitsAndIsDrawnAsSoonAsItApplies) {
    Screen::width = 1280;
    Screen::height = 720;
    Node* root = Node::Create("root");
    root->AddComponent<Canvas>();
    Node* b = Node::Create("button");
    b->SetParent(root, false);
    b->AddComponent<RectTransform>()->SetSize({200, 80});
    b->AddComponent<CanvasImage>();
    Frame();
    const float restY = b->Position().y;
    auto& adverts = engine->Module<ads::HouseAds>();
    adverts.settings.latency = 0;
    adverts.settings.fill = 1;
    auto banner = adverts.CreateBanner("unit", ads::AdSize::SmartBanner(), ads::AdPosition::Bottom);
    banner->LoadAd({});
    Frame(2);
    ASSERT_TRUE(banner->IsLoaded());
    const float strip = Canvas::InsetBottom();
    ASSERT_GT(strip, 0);
    EXPECT_FLOAT_EQ(b->Position().y, restY + strip / 2);  // the centre of the rest of the screen
    banner->Hide();
    Frame();
    ASSERT_EQ(Canvas::InsetBottom(), 0);

    // The banner comes back while a finger is held: nothing moves under it,
    // not even in the frame the finger lifts, which is met where the press was.
    Input::QueueTouch(1, TouchPhase::Began, {640, 360});
    Frame();
    banner->Show();
    Frame(3);
    EXPECT_EQ(Canvas::InsetBottom(), 0);
    EXPECT_FLOAT_EQ(b->Position().y, restY);
    Input::QueueTouch(1, TouchPhase::Ended, {640, 360});
    Frame();
    EXPECT_FLOAT_EQ(b->Position().y, restY);
    Frame();
    EXPECT_EQ(Canvas::InsetBottom(), strip);
    EXPECT_FLOAT_EQ(b->Position().y, restY + strip / 2);

    // With no press under way the change made during a frame (the advert
    // module's) is laid out before that frame is drawn, so the next frame's
    // press meets what was drawn.
    float drawnY = 0;
    engine->SetRenderHook([&] { drawnY = b->Position().y; });
    banner->Hide();
    Frame();
    EXPECT_FLOAT_EQ(drawnY, restY);
    engine->SetRenderHook(nullptr);
}

}  // namespace
}  // namespace cl::test
