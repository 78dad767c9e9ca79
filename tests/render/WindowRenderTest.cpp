// A real window under X (scripts/test starts Xvfb when there is no display):
// a small scene drawn to PNG and checked by pixel statistics in known places.
#include "art/MeshKit.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/window/Png.h"
#include "platform/window/WindowFrontend.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <fstream>
#include <sstream>

// The sanitizer runtime's record of dynamically loaded thread-local blocks
// can hold a stale entry once the GL driver has been loaded and unloaded (the
// OpenGL ES context), and its leak check at exit then crashes in its tracer,
// after every test passed. Without intercepting __tls_get_addr it keeps no
// such record; the static blocks and every heap allocation are still checked.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace cl::test {
namespace {

std::shared_ptr<Texture> Solid(Color c) {
    return std::make_shared<Texture>("solid", 4, 4, [c](Texture& t) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t.SetPixel(x, y, c);
    });
}

struct Rgb { float r, g, b; };

Rgb Average(const Image& img, Rect r) {
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            for (int k = 0; k < 3; ++k) s[k] += p[k];
            ++n;
        }
    if (n == 0) return {0, 0, 0};
    return {float(s[0] / n), float(s[1] / n), float(s[2] / n)};
}

Rect Around(Vec3 screen, float half = 4) { return {screen.x - half, screen.y - half, 2 * half, 2 * half}; }

class WindowRenderTest : public EngineFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on test machines
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no display can be opened: " << SDL_GetError();
        videoUp = true;
        EngineFixture::SetUp();
        dir = MakeTempDir();
    }
    void TearDown() override {
        front.Close();
        EngineFixture::TearDown();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!dir.empty()) RemoveTree(dir);
    }

    void BuildScene() {
        Node* cam = Node::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::Hex(0x202020);
        cam->SetPosition({0, 3, -8});
        cam->LookAt({0, 0.5f, 0});

        Node* sun = Node::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.0f;
        sun->SetEulerAngles({60, 90, 0});  // from the left, steeply down: shadows fall toward +x

        auto box = art::Box({1, 1, 1});
        auto add = [&](const char* name, Vec3 pos, Vec3 scale, Color c, Shading s) {
            Node* n = Node::Create(name);
            n->SetPosition(pos);
            n->SetLocalScale(scale);
            auto* mr = n->AddComponent<MeshRenderer>();
            mr->mesh = box;
            mr->material.color = c;
            mr->material.shading = s;
            return n;
        };
        add("Ground", {0, -0.05f, 0}, {20, 0.1f, 20}, Color(0.4f, 0.4f, 0.4f), Shading::Lit);
        add("Red", {-1.5f, 0.5f, 0}, {1, 1, 1}, Color(0.9f, 0.1f, 0.1f), Shading::Lit);
        add("Blue", {1.5f, 0.5f, 0}, {1, 1, 1}, Color(0.1f, 0.2f, 0.9f), Shading::Flat);
        add("Hidden", {0, 2.2f, 0}, {0.8f, 0.8f, 0.8f}, Color(0, 1, 0), Shading::Unlit)->SetHidden(true);

        Node* laser = Node::Create("Laser");
        auto* lr = laser->AddComponent<LineRenderer>();
        lr->points = {{-0.6f, 1.8f, -1}, {0.6f, 1.8f, -1}};
        lr->startWidth = lr->endWidth = 0.15f;
        lr->material.color = Color(1, 1, 0);
        lr->material.texture = Solid(Color::White());
        lr->material.textureScale = {4, 1};
        lr->material.shading = Shading::Unlit;

        // Overlay: z orders the images whatever their creation order.
        auto overlay = [&](const char* name, float z, Rect inset, Color c) {
            Node* n = Node::Create(name);
            n->SetPosition({0, 1, z});
            auto* img = n->AddComponent<OverlayImage>();
            img->texture = Solid(c);
            img->pixelInset = inset;
            return img;
        };
        overlay("Front", 1, {250, -120, 100, 100}, Color(0, 0, 0));
        overlay("Back", 0, {200, -120, 100, 100}, Color(1, 1, 0));
        overlay("Green", 0, {20, -120, 100, 100}, Color(0, 1, 0));
        overlay("Magenta", 0, {1100, -120, 100, 100}, Color(1, 0, 1));

        // Overlay text in Arabic, over the dark background.
        Node* greeting = Node::Create("Greeting");
        greeting->SetPosition({0.05f, 0.7f, 0});
        overlayText = greeting->AddComponent<OverlayText>();
        overlayText->text = "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
        overlayText->fontSize = 40;
        overlayText->color = Color(1, 1, 1);

        Node* canvasNode = Node::Create("Canvas");
        canvasNode->AddComponent<Canvas>();
        Node* panel = Node::Create("Panel", canvasNode);
        auto* prt = panel->AddComponent<RectTransform>();
        prt->anchorMin = prt->anchorMax = {1, 1};
        prt->pivot = {1, 1};
        prt->sizeDelta = {100, 100};
        prt->SetAnchoredPosition({-30, -20});  // x 1150..1250, y 600..700: over the magenta overlay
        panel->AddComponent<CanvasImage>()->color = Color(0, 1, 1);
        Node* label = Node::Create("Label", canvasNode);
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = lrt->anchorMax = {0.5f, 0};
        lrt->pivot = {0.5f, 0};
        lrt->sizeDelta = {600, 80};
        lrt->SetAnchoredPosition({0, 20});  // x 340..940, y 20..100
        auto* text = label->AddComponent<CanvasText>();
        text->text = "COVERLINE 123";
        text->fontSize = 56;
        text->color = Color::White();
    }

    bool Open(bool gles = false) {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.gles = gles;
        o.vsync = false;
        if (!front.Open(o, false)) return false;
        front.Attach(*engine);
        return true;
    }

    void CheckScene(const Image& img) {
        ASSERT_EQ(img.width, 1280);
        ASSERT_EQ(img.height, 720);

        // Not blank: a wide spread of brightness.
        double sum = 0, sq = 0;
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            double l = (img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2]) / 3.0;
            sum += l;
            sq += l * l;
        }
        double n = img.rgba.size() / 4.0, mean = sum / n;
        EXPECT_GT(std::sqrt(sq / n - mean * mean), 20.0);

        // 3D: both cubes in their colours where the camera puts them.
        Rgb red = Average(img, Around(camera->WorldToScreenPoint({-1.5f, 0.5f, -0.5f})));
        EXPECT_GT(red.r, 2 * red.b + 30) << red.r << " " << red.g << " " << red.b;
        Rgb blue = Average(img, Around(camera->WorldToScreenPoint({1.5f, 0.5f, -0.5f})));
        EXPECT_GT(blue.b, 2 * blue.r + 30) << blue.r << " " << blue.g << " " << blue.b;
        // The hidden cube draws nothing.
        Rgb hidden = Average(img, Around(camera->WorldToScreenPoint({0, 2.2f, 0})));
        EXPECT_LT(hidden.g, 100);
        // The laser is a yellow band.
        Rgb beam = Average(img, Around(camera->WorldToScreenPoint({0, 1.8f, -1}), 2));
        EXPECT_GT(beam.r, 200);
        EXPECT_GT(beam.g, 200);
        EXPECT_LT(beam.b, 80);
        // Depth reads: the ground right of the red cube lies in its shadow,
        // the same ground in front of it does not.
        Rgb shade = Average(img, Around(camera->WorldToScreenPoint({-0.75f, 0, 0})));
        Rgb lit = Average(img, Around(camera->WorldToScreenPoint({-0.75f, 0, -2.5f})));
        EXPECT_LT(shade.g + 25, lit.g) << "shadow " << shade.g << " lit " << lit.g;

        // Overlay over the scene, ordered by z.
        Rgb green = Average(img, {40, 620, 60, 60});
        EXPECT_GT(green.g, 240);
        EXPECT_LT(green.r, 15);
        Rgb onTop = Average(img, {260, 620, 30, 60});   // black (z 1) over yellow (z 0)
        EXPECT_LT(onTop.r + onTop.g, 20);
        Rgb under = Average(img, {205, 620, 40, 60});
        EXPECT_GT(under.r, 240);
        EXPECT_GT(under.g, 240);
        // The canvas draws over the overlay layer.
        Rgb canvas = Average(img, {1160, 620, 30, 60});
        EXPECT_LT(canvas.r, 15);
        EXPECT_GT(canvas.g, 240);
        EXPECT_GT(canvas.b, 240);
        Rgb magenta = Average(img, {1105, 620, 40, 60});
        EXPECT_GT(magenta.r, 240);
        EXPECT_LT(magenta.g, 15);

        // Canvas text: white strokes on the darker scene, neither empty nor a block.
        int white = 0, total = 0;
        for (int y = 20; y < 100; ++y)
            for (int x = 340; x < 940; ++x, ++total) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
                white += p[0] > 230 && p[1] > 230 && p[2] > 230;
            }
        EXPECT_GT(white, 1500);
        EXPECT_LT(white, total / 2);

        // Overlay text: measured exactly once a window is open, and drawn in its rectangle.
        Rect tr = overlayText->ScreenRect();
        EXPECT_GT(tr.width, 150);
        EXPECT_LT(tr.width, 400);
        Rgb textArea = Average(img, tr);
        Rgb beside = Average(img, {tr.xMax() + 20, tr.y, 100, tr.height});
        EXPECT_GT(textArea.r, beside.r + 15);
    }

    WindowFrontend front;
    Camera* camera = nullptr;
    OverlayText* overlayText = nullptr;
    std::string dir;
    bool videoUp = false;
};

TEST_F(WindowRenderTest, SceneOverlayAndCanvasReachThePng) {
    ASSERT_TRUE(Open()) << "the display opened but no GL 3.3 core window could be made";
    BuildScene();
    Frame(3);
    EXPECT_EQ(Screen::width, 1280);
    const auto& stats = front.GetRenderer().Stats();
    EXPECT_EQ(stats.meshes + stats.batched, 3);  // the hidden cube is skipped
    EXPECT_GT(stats.batched, 0);                 // plain-coloured cubes share a batch
    EXPECT_EQ(stats.lines, 1);
    EXPECT_GT(stats.shadowCasters, 0);

    // The screenshot on disk is what the frame looks like.
    const std::string png = dir + "/shot.png";
    ASSERT_TRUE(front.SaveScreenshot(png));
    Image shot, direct;
    std::string err;
    ASSERT_TRUE(ReadPng(png, shot, err)) << err;
    ASSERT_TRUE(front.ReadPixels(direct));
    EXPECT_EQ(shot.rgba, direct.rgba);
    CheckScene(shot);

    // A screenshot into a folder that does not exist fails with a log line.
    LogCapture log;
    EXPECT_FALSE(front.SaveScreenshot(dir + "/none/shot.png"));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(WindowRenderTest, TexturesAndMeshesFollowTheirVersions) {
    ASSERT_TRUE(Open());
    BuildScene();
    Frame();
    // Recolour the green overlay's texture in place; the next frame shows it.
    OverlayImage* green = Engine::Current().Find("Green")->GetComponent<OverlayImage>();
    auto& px = green->texture->MutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) { px[i] = 0; px[i + 1] = 0; px[i + 2] = 255; }
    // Flatten the red cube by editing its mesh: its top face drops to y = 0.25 (world).
    Node* red = Engine::Current().Find("Red");
    auto mesh = std::make_shared<Mesh>(*red->GetComponent<MeshRenderer>()->mesh);
    red->GetComponent<MeshRenderer>()->mesh = mesh;
    Frame();
    for (auto& v : mesh->vertices) v.position.y = std::min(v.position.y, -0.25f);
    ++mesh->version;
    Frame();
    Image img;
    ASSERT_TRUE(front.ReadPixels(img));
    Rgb now = Average(img, {40, 620, 60, 60});
    EXPECT_GT(now.b, 240);
    EXPECT_LT(now.g, 15);
    Rgb oldTop = Average(img, Around(camera->WorldToScreenPoint({-1.5f, 0.75f, -0.5f})));
    EXPECT_LT(oldTop.r, 2 * oldTop.b + 30) << "the red cube kept its old mesh";
}

TEST_F(WindowRenderTest, ShadersCompileForGles) {
    // A phone's GLES 3.0 context, where the driver offers one.
    if (!Open(true)) GTEST_SKIP() << "this driver makes no OpenGL ES 3.0 context";
    BuildScene();
    Frame(2);
    Image img;
    ASSERT_TRUE(front.ReadPixels(img));
    CheckScene(img);
}

// The game binary in a window: the runner's screenshot and frame statistics.
TEST_F(WindowRenderTest, RunnerWritesScreenshotAndFrameStats) {
    const std::string png = dir + "/run.png", stats = dir + "/stats.txt";
    const std::string cmd = std::string(COVERLINE_BINARY) + " --frames 5 --data-dir " + dir + " --screenshot " + png +
                            " --frame-stats " + stats + " > " + dir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadWholeFile(dir + "/out.txt");
    Image img;
    std::string err;
    ASSERT_TRUE(ReadPng(png, img, err)) << err;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    std::ifstream in(stats);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("# render-scale ", 0), 0u) << "the header names the render scale: " << line;
    EXPECT_NE(line.find(" auto"), std::string::npos) << line;
    int lines = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        double work = -1, whole = -1;
        ASSERT_TRUE(ls >> work >> whole) << line;
        EXPECT_GE(work, 0);
        EXPECT_GE(whole, work);
        ++lines;
    }
    EXPECT_EQ(lines, 5);
}

// --render-scale: a number in range is used as given, one outside is clamped
// with a warning, anything else stops the run as a bad option.
TEST_F(WindowRenderTest, RunnerRenderScaleOption) {
    struct Case {
        const char* value;
        int exitCode;
        const char* header;   // start of the first line of the statistics; null: none written
        const char* warning;  // expected in the output; null: nothing to say
    } cases[] = {
        {"0.5", 0, "# render-scale 0.50 fixed", nullptr},
        {"1", 0, "# render-scale 1.00 fixed", nullptr},
        {"auto", 0, "# render-scale ", nullptr},
        {"0.1", 0, "# render-scale 0.25 fixed", "out of range; using 0.25"},
        {"3", 0, "# render-scale 1.00 fixed", "out of range; using 1"},
        {"half", 2, nullptr, "--render-scale wants a number from 0.25 to 1, or auto"},
        {"0", 2, nullptr, "--render-scale wants a number"},
    };
    for (const Case& c : cases) {
        const std::string stats = dir + "/scale.txt", out = dir + "/scale-out.txt";
        std::remove(stats.c_str());
        const std::string cmd = std::string(COVERLINE_BINARY) + " --frames 2 --data-dir " + dir + " --render-scale " +
                                c.value + " --frame-stats " + stats + " > " + out + " 2>&1";
        const int rc = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(rc), c.exitCode) << c.value;
        std::ifstream o(out);
        const std::string said((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>());
        if (c.warning) {
            EXPECT_NE(said.find(c.warning), std::string::npos) << c.value << ": " << said;
        }
        std::ifstream in(stats);
        std::string first;
        if (c.header) {
            ASSERT_TRUE(std::getline(in, first)) << c.value;
            EXPECT_EQ(first.rfind(c.header, 0), 0u) << c.value << ": " << first;
        } else {
            EXPECT_FALSE(std::getline(in, first)) << c.value << ": a bad option still ran";
        }
    }
}

// Pixels of strong contrast between horizontal neighbours: what makes text
// read as sharp. A picture drawn small and scaled up loses most of them.
int SharpEdges(const Image& img, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x + 1 < static_cast<int>(r.xMax()); ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            const int a = p[0] + p[1] + p[2], b = p[4] + p[5] + p[6];
            n += std::abs(a - b) > 300;
        }
    return n;
}

TEST_F(WindowRenderTest, ScaledSceneKeepsTheCanvasTextSharp) {
    ASSERT_TRUE(Open());
    BuildScene();
    auto& renderer = front.GetRenderer();
    const Rect textBox{340, 20, 600, 80};
    const Rect cubeBox{0, 200, 1280, 300};  // the cubes' edges, drawn in 3D
    struct Shot {
        float scale;
        int sceneWidth;
        int textEdges = 0, cubeEdges = 0;
    } shots[] = {{1.0f, 1280}, {0.5f, 640}, {0.1f, 320} /* clamped to 0.25 */};
    for (Shot& s : shots) {
        renderer.SetRenderScale(s.scale);
        Frame(2);
        EXPECT_EQ(renderer.Stats().sceneWidth, s.sceneWidth) << s.scale;
        EXPECT_FALSE(renderer.AutomaticScale());
        const std::string png = dir + "/scaled.png";
        ASSERT_TRUE(front.SaveScreenshot(png));
        Image img;
        std::string err;
        ASSERT_TRUE(ReadPng(png, img, err)) << err;
        CheckScene(img);  // everything still where it belongs
        s.textEdges = SharpEdges(img, textBox);
        s.cubeEdges = SharpEdges(img, cubeBox);
    }
    ASSERT_GT(shots[0].textEdges, 100);
    for (const Shot& s : shots) {
        // The text is drawn at full resolution whatever the 3D layer's scale...
        EXPECT_GE(s.textEdges, shots[0].textEdges * 9 / 10) << "text blurred at scale " << s.scale;
    }
    // ...while the 3D layer really is drawn smaller and scaled up.
    EXPECT_LT(shots[2].cubeEdges, shots[0].cubeEdges);
}

// Whole meshes outside the view are skipped, unless their shadow can fall into it.
TEST_F(WindowRenderTest, MeshesOutsideTheViewAreCulled) {
    ASSERT_TRUE(Open());
    BuildScene();
    auto box = art::Box({1, 1, 1});
    auto add = [&](const char* name, Vec3 at, bool casts) {
        Node* n = Node::Create(name);
        n->SetPosition(at);
        auto* mr = n->AddComponent<MeshRenderer>();
        mr->mesh = box;
        mr->castShadows = casts;
    };
    add("Behind", {0, 0.5f, -20}, false);      // behind the camera, no shadow
    add("FarAbove", {0, 200, 0}, false);       // far over the view
    add("BehindCasting", {0, 0.5f, -12}, true);  // behind the camera, in the shadow box
    Frame(2);
    const auto& st = front.GetRenderer().Stats();
    EXPECT_EQ(st.culled, 2);
    EXPECT_EQ(st.meshes + st.batched, 3) << "only the scene's three shown cubes are drawn";
    Image img;
    ASSERT_TRUE(front.ReadPixels(img));
    CheckScene(img);
}

// Closed meshes lose their back faces; from outside they must still draw
// whole, batched or not, and turned over by a mirroring scale.
TEST_F(WindowRenderTest, ClosedMeshesDrawFromOutsideWithBackFacesCulled) {
    ASSERT_TRUE(Open());
    BuildScene();
    front.GetRenderer().SetRenderScale(1.0f);
    // Orange on the half toward the camera, blue on the far half: a ball
    // culled the wrong way round shows its far inside, blue.
    auto sphere = art::Sphere(0.5f, 10, 6);
    for (Vertex& v : sphere->vertices)
        v.color = v.position.z < 0 ? Color(1.0f, 0.5f, 0.0f) : Color(0.0f, 0.0f, 1.0f);
    struct Shape {
        Vec3 at, scale;
        bool textured;  // textured meshes are drawn one by one, plain ones batched
    } shapes[] = {
        {{-3.0f, 2.0f, 1}, {1, 1, 1}, false},
        {{-1.0f, 2.4f, 1}, {-1, 1, 1}, false},
        {{1.0f, 2.4f, 1}, {1, 1, 1}, true},
        {{3.0f, 2.0f, 1}, {1, -1, 1}, true},
    };
    for (const Shape& sh : shapes) {
        Node* n = Node::Create("Ball");
        n->SetPosition(sh.at);
        n->SetLocalScale(sh.scale);
        auto* mr = n->AddComponent<MeshRenderer>();
        mr->mesh = sphere;
        mr->material.shading = Shading::Unlit;
        if (sh.textured) mr->material.texture = Solid(Color::White());
    }
    Frame(2);
    Image img;
    ASSERT_TRUE(front.ReadPixels(img));
    for (const Shape& sh : shapes) {
        // The ball's middle and a point near its rim, both in its colour.
        for (Vec3 p : {sh.at, sh.at + Vec3(0.3f, 0.2f, -0.2f)}) {
            Rgb c = Average(img, Around(camera->WorldToScreenPoint(p), 2));
            EXPECT_GT(c.r, 230) << "ball at x " << sh.at.x << " scale " << sh.scale.x << "," << sh.scale.y;
            EXPECT_NEAR(c.g, 128, 20) << "ball at x " << sh.at.x;
            EXPECT_LT(c.b, 30) << "ball at x " << sh.at.x;
        }
    }
    CheckScene(img);
}

// On a software renderer the interface is kept in a picture of its own and
// drawn again only when it changes: unchanged frames reuse it, and any
// change (a colour, a texture's pixels, a text) shows at once.
TEST_F(WindowRenderTest, InterfaceIsRedrawnOnlyWhenItChanges) {
    ASSERT_TRUE(Open());
    BuildScene();
    auto& renderer = front.GetRenderer();
    const bool kept = renderer.SoftwareRenderer();
    for (float scale : {1.0f, 0.5f}) {
        renderer.SetRenderScale(scale);
        Frame(3);
        if (kept) { EXPECT_FALSE(renderer.Stats().interfaceDrawn) << "an unchanged interface is reused"; }
        Image img;
        ASSERT_TRUE(front.ReadPixels(img));
        CheckScene(img);
    }

    auto* panel = Engine::Current().Find("Panel")->GetComponent<CanvasImage>();
    panel->color = Color(1, 0, 0);
    Frame(1);
    EXPECT_TRUE(renderer.Stats().interfaceDrawn);
    Image img;
    ASSERT_TRUE(front.ReadPixels(img));
    Rgb red = Average(img, {1160, 620, 30, 60});
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 15);
    Frame(1);
    if (kept) { EXPECT_FALSE(renderer.Stats().interfaceDrawn); }

    // New pixels in the same texture object.
    auto tex = Solid(Color(0, 0, 1));
    panel->color = Color::White();
    panel->texture = tex;
    Frame(2);
    auto& px = tex->MutablePixels();  // bumps the version
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 0;
        px[i + 1] = 255;
        px[i + 2] = 0;
    }
    Frame(1);
    EXPECT_TRUE(renderer.Stats().interfaceDrawn);
    ASSERT_TRUE(front.ReadPixels(img));
    Rgb green = Average(img, {1160, 620, 30, 60});
    EXPECT_GT(green.g, 240);
    EXPECT_LT(green.b, 15);

    // The 3D layer moves under an unchanged interface.
    Engine::Current().Find("Red")->SetPosition({-1.5f, 0.5f, 40});
    Frame(2);
    if (kept) { EXPECT_FALSE(renderer.Stats().interfaceDrawn); }
    ASSERT_TRUE(front.ReadPixels(img));
    Rgb gone = Average(img, Around(camera->WorldToScreenPoint({-1.5f, 0.5f, -0.5f})));
    EXPECT_LT(gone.r, 2 * gone.b + 30) << "the red cube moved away";
    Rgb overlayGreen = Average(img, {40, 620, 60, 60});
    EXPECT_GT(overlayGreen.g, 240);
}

// Point lights select their own programs: none, some, and more than the four
// a frame takes (the nearest four light).
TEST_F(WindowRenderTest, PointLightsBrightenTheGroundNearThem) {
    ASSERT_TRUE(Open());
    BuildScene();
    front.GetRenderer().SetRenderScale(1.0f);
    Frame(2);
    const Vec3 spot{0, 0, -2.5f};
    Image before;
    ASSERT_TRUE(front.ReadPixels(before));
    const float base = Average(before, Around(camera->WorldToScreenPoint(spot))).g;
    for (int count : {1, 3, 6}) {
        std::vector<Node*> lamps;
        for (int i = 0; i < count; ++i) {
            Node* lamp = Node::Create("Lamp");
            lamp->SetPosition(spot + Vec3(0.3f * i, 0.6f, 0));
            auto* l = lamp->AddComponent<Light>();
            l->type = Light::Type::Point;
            l->color = Color(0.2f, 1.0f, 0.2f);
            l->range = 3;
            lamps.push_back(lamp);
        }
        Frame(2);
        Image img;
        ASSERT_TRUE(front.ReadPixels(img));
        const float lit = Average(img, Around(camera->WorldToScreenPoint(spot))).g;
        EXPECT_GT(lit, base + 30) << count << " point lights";
        CheckScene(img);
        for (Node* n : lamps) Destroy(n);
        Frame(2);
    }
}

// Batched meshes that stay the same keep their world-space vertices from frame
// to frame; whatever then changes about one must show in the next frame, and
// again once it has been kept in its new state.
TEST_F(WindowRenderTest, KeptBatchFollowsEveryChange) {
    ASSERT_TRUE(Open());
    BuildScene();
    auto& renderer = front.GetRenderer();
    renderer.SetRenderScale(1.0f);
    // Clear of the places the scene's own checks look at.
    const Vec3 home{-3, 0.5f, -3}, away{3, 0.5f, -3};
    auto shifted = [](Vec3 by) {
        auto mesh = art::Box({1, 1, 1});
        for (Vertex& v : mesh->vertices) v.position += by;
        return mesh;
    };
    struct Case {
        const char* name;
        std::function<void(Node&, MeshRenderer&)> change;
        bool atHome, atAway;  // green seen there afterwards
        Color color;
    };
    const Color green(0, 1, 0);
    const Case cases[] = {
        {"moved", [&](Node& n, MeshRenderer&) { n.SetPosition(away); }, false, true, green},
        {"recoloured", [](Node&, MeshRenderer& mr) { mr.material.color = Color(1, 0, 1); }, true, false,
         Color(1, 0, 1)},
        {"hidden", [](Node& n, MeshRenderer&) { n.SetHidden(true); }, false, false, green},
        {"mesh edited",
         [&](Node&, MeshRenderer& mr) {
             for (Vertex& v : mr.mesh->vertices) v.position += away - home;
             ++mr.mesh->version;
         },
         false, true, green},
        {"mesh replaced", [&](Node&, MeshRenderer& mr) { mr.mesh = shifted(away - home); }, false, true, green},
        {"mirrored", [](Node& n, MeshRenderer&) { n.SetLocalScale({-1, 1, 1}); }, true, false, green},
    };
    auto shows = [&](const Image& img, Vec3 at, Color c) {
        const Rgb p = Average(img, Around(camera->WorldToScreenPoint(at - Vec3(0, 0, 0.5f))));
        return std::abs(p.r - 255 * c.r) < 40 && std::abs(p.g - 255 * c.g) < 40 && std::abs(p.b - 255 * c.b) < 40;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* probe = Node::Create("Probe");
        probe->SetPosition(home);
        auto* mr = probe->AddComponent<MeshRenderer>();
        mr->mesh = art::Box({1, 1, 1});  // its own mesh, so editing it touches nothing else
        mr->material.color = green;
        mr->material.shading = Shading::Unlit;
        Frame(8);
        ASSERT_GE(renderer.Stats().kept, 4) << "the scene's still meshes are kept";
        Image img;
        ASSERT_TRUE(front.ReadPixels(img));
        ASSERT_TRUE(shows(img, home, green));

        c.change(*probe, *mr);
        // The next frame, then again once the changed mesh has been kept.
        for (int frames : {1, 8}) {
            Frame(frames);
            ASSERT_TRUE(front.ReadPixels(img));
            EXPECT_EQ(shows(img, home, c.color), c.atHome) << "after " << frames << " frames";
            EXPECT_EQ(shows(img, away, c.color), c.atAway) << "after " << frames << " frames";
            CheckScene(img);
        }
        Destroy(probe);
        Frame(2);
        ASSERT_TRUE(front.ReadPixels(img));
        EXPECT_FALSE(shows(img, home, c.color) || shows(img, away, c.color)) << "a destroyed mesh draws nothing";
    }
}

}  // namespace
}  // namespace cl::test
