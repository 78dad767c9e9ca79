/*
 * Checks where screen elements land in pixels and which of them a pointer reaches. The fixture
 * starts from a screen of 480 by 320 with y growing upward, and the expected numbers rest on that
 * size. Layout tests set anchors, sizes and offsets, change the screen in some cases, step a frame
 * so the layout follows, and compare rectangles. Pointer tests queue mouse events and step a frame
 * to have them delivered.
 */
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

class PointerProbe : public Behaviour {
public:
    std::vector<std::string> got;
    void OnPointerDown(const PointerEvent&) override { got.push_back("down"); }
    void OnPointerDrag(const PointerEvent&) override { got.push_back("drag"); }
    void OnPointerUp(const PointerEvent&) override { got.push_back("up"); }
};

class ScreenSpaceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before each test, because some tests change the size and it is shared.
        Screen::width = 480;
        Screen::height = 320;
    }
};

TEST_F(ScreenSpaceTest, OverlayImagePlacedByFractionAndInset) {
    Node* n = Node::Create("gui_PauseAlert");
    n->SetPosition({0.5f, 0.25f, 1});
    auto* img = n->AddComponent<OverlayImage>();
    img->pixelInset = {-50, 10, 100, 40};
    // x is 0.5 * 480 - 50 = 190 and y is 0.25 * 320 + 10 = 90. The inset's last two numbers are
    // the size.
    EXPECT_EQ(img->ScreenRect(), (Rect{190, 90, 100, 40}));
    EXPECT_TRUE(img->HitTest({240, 110}));
    // y = 80 lies below the lower edge at 90.
    EXPECT_FALSE(img->HitTest({240, 80}));
    img->enabled = false;
    EXPECT_FALSE(img->Showing());
    img->enabled = true;
    n->SetHidden(true);
    EXPECT_FALSE(img->Showing());
}

TEST_F(ScreenSpaceTest, OverlayTextRectFollowsItsAnchor) {
    Node* n = Node::Create("label");
    n->SetPosition({0.5f, 0.5f, 0});
    auto* t = n->AddComponent<OverlayText>();
    t->text = "ABCD";
    t->fontSize = 20;
    // Measured, not written as numbers, so the expected corners hold for whatever size the font
    // gives.
    const Vec2 size = TextMeasure::Measure("ABCD", 20, nullptr);
    struct Case { TextAnchor a; Vec2 corner; };  // bottom-left corner expected
    // The anchor point is (240, 160). With an upper anchor the text hangs below the point, so its
    // bottom edge is one text height lower; with a lower anchor it stands on the point.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {240, 160 - size.y}},
        {TextAnchor::MiddleCenter, {240 - size.x / 2, 160 - size.y / 2}},
        {TextAnchor::MiddleRight, {240 - size.x, 160 - size.y / 2}},
        {TextAnchor::LowerRight, {240 - size.x, 160}},
    };
    for (const Case& c : cases) {
        t->anchor = c.a;
        const Rect r = t->ScreenRect();
        EXPECT_NEAR(r.x, c.corner.x, 1e-3f);
        EXPECT_NEAR(r.y, c.corner.y, 1e-3f);
        EXPECT_NEAR(r.width, size.x, 1e-3f);
    }
}

TEST_F(ScreenSpaceTest, CanvasRectsUseScreenPixelsAndFollowAnchorsOnResize) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* btn = Node::Create("btn", canvas);
    auto* rt = btn->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};  // bottom-right corner
    rt->sizeDelta = {80, 40};
    rt->SetAnchoredPosition({-60, 40});
    // The anchor is at (480, 0), and the offset moves the centre to 480 - 60 = 420 and 0 + 40 =
    // 40. Half the size to each side gives the rectangle that starts at (380, 20).
    EXPECT_EQ(btn->Position(), Vec3(420, 40, 0));
    EXPECT_EQ(rt->ScreenRect(), (Rect{380, 20, 80, 40}));
    btn->SetLocalScale({0.5f, 0.5f, 1});
    // Scaling works about the centre: 40 by 20 around (420, 40) starts at (400, 30).
    EXPECT_EQ(rt->ScreenRect(), (Rect{400, 30, 40, 20}));
    btn->SetLocalScale({1, 1, 1});

    Screen::width = 960;
    Screen::height = 640;
    Frame();
    // The anchor has moved to x = 960 and the offset is kept, so 960 - 60 = 900.
    EXPECT_EQ(btn->Position(), Vec3(900, 40, 0));
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(-60, 40));

    Node* bar = Node::Create("bar", canvas);
    auto* stretch = bar->AddComponent<RectTransform>();
    stretch->anchorMin = {0, 1};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {-20, 30};
    // Between separate anchors the size is added to the distance: 960 - 20 = 940. The anchors
    // share one y, so the height is just 30.
    EXPECT_EQ(stretch->Size(), Vec2(940, 30));
}

TEST_F(ScreenSpaceTest, ReferenceResolutionScalesTheWholeCanvasToFit) {
    Node* canvasNode = Node::Create("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->referenceResolution = {480, 320};
    Node* btn = Node::Create("btn", canvasNode);
    auto* rt = btn->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};  // top-right corner
    rt->sizeDelta = {40, 20};
    rt->SetAnchoredPosition({-30, -20});
    Frame();
    EXPECT_EQ(rt->ScreenRect(), (Rect{430, 290, 40, 20}));
    // A wide screen twice as tall: everything doubles and stays in its corner.
    Screen::width = 1600;
    Screen::height = 640;
    Frame();
    // The smaller ratio wins, so that the whole reference area fits: 1600 / 480 is about 3.33 and
    // 640 / 320 is 2.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    // In canvas units the screen is 1600 / 2 = 800 by 640 / 2 = 320, centred on zero.
    EXPECT_EQ(canvas->RootRect(), (Rect{-400, -160, 800, 320}));
    // The offset is scaled too: the centre is at 1600 - 60 = 1540 and 640 - 40 = 600, and the size
    // is 80 by 40.
    EXPECT_EQ(rt->ScreenRect(), (Rect{1500, 580, 80, 40}));
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(-30, -20));
}

TEST_F(ScreenSpaceTest, PointerCallsGoToTheTopmostElement) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* back = Node::Create("back", canvas);
    back->AddComponent<RectTransform>()->sizeDelta = {400, 300};
    back->AddComponent<CanvasImage>();
    auto* backProbe = back->AddComponent<PointerProbe>();
    Node* front = Node::Create("front", canvas);
    front->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    front->AddComponent<CanvasImage>();
    auto* frontProbe = front->AddComponent<PointerProbe>();

    // The point lies inside both images. The front one, created later, must get the press alone.
    Input::QueueMouseButton(0, true, {240, 160});
    Frame();
    Input::QueueMouseMove({250, 160});
    Frame();
    // This point is over the back image only, so choosing the target anew would show up in its
    // probe.
    Input::QueueMouseButton(0, false, {400, 300});  // released elsewhere: up still goes to the pressed one
    Frame();
    EXPECT_EQ(frontProbe->got, (std::vector<std::string>{"down", "drag", "up"}));
    EXPECT_TRUE(backProbe->got.empty());

    // Inside the back image, which starts at (40, 10), but outside the front one, which starts at
    // (190, 110).
    Input::QueueMouseButton(0, true, {60, 60});
    Frame();
    EXPECT_EQ(backProbe->got, (std::vector<std::string>{"down"}));
    Rect r;
    EXPECT_TRUE(engine->ScreenRectOf(*front, r));
    EXPECT_EQ(r.Center(), Vec2(240, 160));
}

}  // namespace
}  // namespace cl::test

namespace cl::test {
namespace {

TEST_F(ScreenSpaceTest, PickingFollowsCanvasSortingOrderNotCreationOrder) {
    // The front canvas is made first but sorts above the one made after it.
    auto makeCanvas = [](const char* name, int order) {
        Node* c = Node::Create(name);
        c->AddComponent<Canvas>()->sortingOrder = order;
        Node* img = Node::Create(std::string(name) + "Image", c);
        img->AddComponent<RectTransform>()->sizeDelta = {200, 200};
        img->AddComponent<CanvasImage>();
        return img;
    };
    Node* front = makeCanvas("hud", 100);
    Node* back = makeCanvas("menu", 0);
    EXPECT_EQ(engine->PickAt({240, 160}), front);
    // Only the image is hidden, not its canvas, and picking must then pass on to the canvas below.
    front->SetHidden(true);
    EXPECT_EQ(engine->PickAt({240, 160}), back);
}

}  // namespace
}  // namespace cl::test
