// Overlay and canvas layouts adapting to the screen, language pictures and
// the vertical gradient.
#include "hub/LanguageSelection.h"
#include "platform/Canvas.h"
#include "platform/Overlay.h"
#include "support/GameFixture.h"
#include "ui/ScreenAdaptation.h"

namespace cl::test {
namespace {

// No scene is booted here; the layout tests set the screen size first and then wake the nodes that
// adapt to it.
class AdaptTest : public GameFixture {};

TEST_F(AdaptTest, OverlayImagesFollowTheScreenFromTheSmallGrid) {
    // The square images' height is scaled by the width's factor.
    struct Case { int w, h; Rect in, plain, square; };
    // The factors are width / 480 and height / 320. At 1280 x 720 they are 2.667 and 2.25, so a 40
    // x 40 image becomes 106.667 x 90, while a square one takes 2.667 for its height too and stays
    // square. Its y still uses 2.25, giving 22.5.
    const Case cases[] = {
        {960, 640, {10, 20, 40, 30}, {20, 40, 80, 60}, {20, 40, 80, 60}},
        {1280, 720, {10, 10, 40, 40}, {26.667f, 22.5f, 106.667f, 90}, {26.667f, 22.5f, 106.667f, 106.667f}},
        {480, 320, {5, 6, 7, 8}, {5, 6, 7, 8}, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        Node* a = Node::Create("plain");
        auto* plain = a->AddComponent<OverlayImage>();
        plain->pixelInset = c.in;
        auto* square = Node::Create("square")->AddComponent<OverlayImage>();
        square->pixelInset = c.in;
        Node* holder = Node::Create("adjust");
        // The scaling runs as the component wakes, so the holder stays inactive until both arrays
        // are filled. Added to an active node, it would find them empty.
        holder->SetActive(false);
        auto* adjust = holder->AddComponent<AdjustGUI>();
        adjust->TextureArray = {plain};
        adjust->squareTextureArray = {square};
        holder->SetActive(true);
        for (auto [got, want] : {std::pair{plain->pixelInset, c.plain}, std::pair{square->pixelInset, c.square}}) {
            EXPECT_NEAR(got.x, want.x, 0.01f) << c.w;
            EXPECT_NEAR(got.y, want.y, 0.01f) << c.w;
            EXPECT_NEAR(got.width, want.width, 0.01f) << c.w;
            EXPECT_NEAR(got.height, want.height, 0.01f) << c.w;
        }
        // The lists are emptied once their images are scaled, so the component has none left to
        // scale a second time.
        EXPECT_TRUE(adjust->TextureArray.empty());
        EXPECT_TRUE(adjust->squareTextureArray.empty());
    }
}

// One child of the canvas: its position and size in reference units, and whether it is active when
// the scaler wakes.
struct Element { Vec2 pos, size; bool active; };

// A canvas holding the elements, scaled once as the scaler wakes.
std::vector<Node*> ScaleCanvas(int mode, Vec2 reference, const std::vector<Element>& elements) {
    Node* canvas = Node::Create("canvas");
    canvas->SetActive(false);
    canvas->AddComponent<Canvas>();
    std::vector<Node*> out;
    for (const Element& e : elements) {
        Node* n = Node::Create("e", canvas);
        auto* rt = n->AddComponent<RectTransform>();
        rt->sizeDelta = e.size;
        rt->SetAnchoredPosition(e.pos);
        n->SetActive(e.active);
        out.push_back(n);
    }
    auto* scaler = canvas->AddComponent<VocanvasScaler>();
    scaler->UI_SCALE_MODE = mode;
    scaler->referenceResolution = reference;
    // The children, mode and reference must all be in place by now, because this wakes the scaler.
    // Callers can read the result at once, without a frame.
    canvas->SetActive(true);
    return out;
}

TEST_F(AdaptTest, MatchWidthKeepsTheEdgesAtTheirShareOfTheHalfScreen) {
    Screen::width = 1280;
    Screen::height = 960;
    // The width matches the reference, so the scale is 1 and only the half height grows, from 360
    // to 480. The highest active edge moves from 300 to 400, which shifts its side up by 100. The
    // inactive element therefore goes from 100 to 200; by its own edge, 125 of 360, it would have
    // landed near 142.
    auto nodes = ScaleCanvas(VocanvasScaler::MatchWidth, {1280, 720},
                             {{{0, 250}, {200, 100}, true}, {{0, -300}, {200, 120}, true}, {{0, 100}, {50, 50}, false}});
    auto top = nodes[0]->GetComponent<RectTransform>();
    // Its top edge was 300 above the centre (300 / 360); now 400 (400 / 480), size unchanged.
    EXPECT_NEAR(top->AnchoredPosition().y + 50, 400, 0.01f);
    EXPECT_FLOAT_EQ(nodes[0]->LocalScale().x, 1);
    // The bottom edge was 360 below (the whole half), so it goes to 480.
    EXPECT_NEAR(nodes[1]->GetComponent<RectTransform>()->AnchoredPosition().y - 60, -480, 0.01f);
    // An inactive element moves with its side but does not count toward the edges.
    EXPECT_NEAR(nodes[2]->GetComponent<RectTransform>()->AnchoredPosition().y, 100 + 100, 0.01f);
}

TEST_F(AdaptTest, StretchAndTheUnfinishedModeOnlyMultiply) {
    Screen::width = 2400;
    Screen::height = 1080;
    // Both modes use a factor for each axis, 2400 / 1280 = 1.875 and 1080 / 720 = 1.5, on position
    // and scale alike. The element at (100, 200) goes to (187.5, 300), and the proportions of its
    // shape are not kept.
    for (int mode : {VocanvasScaler::Stretch, VocanvasScaler::MatchHeightThenWidth_incomplete}) {
        auto nodes = ScaleCanvas(mode, {1280, 720}, {{{100, 200}, {50, 50}, true}});
        const Vec2 p = nodes[0]->GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(p.x, 100 * 2400 / 1280.0f, 0.01f) << mode;
        EXPECT_NEAR(p.y, 200 * 1.5f, 0.01f) << mode;
        EXPECT_NEAR(nodes[0]->LocalScale().x, 2400 / 1280.0f, 1e-4f);
        EXPECT_NEAR(nodes[0]->LocalScale().y, 1.5f, 1e-4f);
    }
}

TEST_F(AdaptTest, LanguagePicturesSwapOnTheNextFrame) {
    auto en = std::make_shared<Texture>("en", 1, 1);
    auto ar = std::make_shared<Texture>("ar", 1, 1);
    Node* n = Node::Create("picture");
    // The picture is chosen as the component wakes, so its textures are filled in while the node
    // is inactive.
    n->SetActive(false);
    auto* image = n->AddComponent<CanvasImage>();
    auto* native = n->AddComponent<NativeTexture>();
    native->textures = {en, ar};
    n->SetActive(true);
    // The selected language is an index into the textures, and the fixture's new engine has put it
    // back to its starting value, the first picture here.
    EXPECT_EQ(image->texture, en);
    // Nothing tells the component of the change; it finds it during the next frame and records the
    // language it now shows.
    LanguageSelection::selectedLanguage = 1;
    Frame();
    EXPECT_EQ(image->texture, ar);
    EXPECT_EQ(native->targetSelectedLanguage, 1);
    // An overlay image is used when there is no canvas image; an unknown language is logged.
    Node* o = Node::Create("overlay");
    o->SetActive(false);
    auto* overlay = o->AddComponent<OverlayImage>();
    // Language 1 is still selected, but this list has one entry, so there is no picture to take
    // and the overlay's texture stays null.
    o->AddComponent<NativeTexture>()->textures = {en};
    o->SetActive(true);
    EXPECT_EQ(overlay->texture, nullptr);
    // This reads the newest log line, so nothing else may log between the activation and this
    // check.
    EXPECT_NE(log->Lines().back().find("no picture for language 1"), std::string::npos);
}

TEST_F(AdaptTest, GradientRunsFromTheBottomColourToTheTopColour) {
    auto* g = Node::Create("g")->AddComponent<Gradient>();
    g->bottomColor = Color(0, 0, 0, 1);
    g->topColor = Color(1, 0.5f, 0, 1);
    std::vector<UIVertex> v(4);
    // The heights are out of order to show that the lowest and highest are looked for in the mesh,
    // not taken by position. The vertex at 50 of 0 to 100 gets half of each colour: red 0.5 and
    // green 0.25.
    const float ys[] = {50, 0, 100, 100};
    for (int i = 0; i < 4; ++i) v[i].position = {static_cast<float>(i), ys[i], 0};
    v[0].uv = {0.25f, 0.75f};
    g->ModifyMesh(v);
    EXPECT_EQ(v[1].color, g->bottomColor);
    EXPECT_EQ(v[2].color, g->topColor);
    EXPECT_NEAR(v[0].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].color.g, 0.25f, 1e-5f);
    EXPECT_EQ(v[0].uv, Vec2(0.25f, 0.75f));
    // These vertices all sit at height 0, so there is no span to divide by; the whole mesh takes
    // the bottom colour.
    std::vector<UIVertex> flat(3);
    g->ModifyMesh(flat);
    for (auto& f : flat) EXPECT_EQ(f.color, g->bottomColor);
}

}  // namespace
}  // namespace cl::test
