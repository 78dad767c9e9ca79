// An advert banner's strip is taken from the overlay layer as from the
// canvases: overlay images and texts are placed in the rest of the screen,
// and what is drawn there is what a touch hits.
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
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

}  // namespace
}  // namespace cl::test
