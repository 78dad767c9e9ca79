// Whole frames in a real window at 1280x720: a level-sized scene (cover
// boxes, soldiers, lasers, shadows), the overlay HUD and a canvas with
// text. Needs a display (Xvfb will do); skipped without one.
#include "art/MeshKit.h"
#include "game/Game.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/render/Gl.h"
#include "platform/window/WindowFrontend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace cl;

class Spin : public Behaviour {
public:
    void Update() override { N().Rotate({0, 30.0f * Time::deltaTime, 0}); }
};

void BuildLevel(int boxes) {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 2.5f, -10});
    cam->LookAt({0, 1, 10});
    Node* sun = Node::Create("Sun");
    sun->AddComponent<Light>();
    sun->SetEulerAngles({50, 30, 0});
    auto box = art::Box();
    auto tex = std::make_shared<Texture>("checker", 64, 64, [](Texture& t) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) t.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color(0.8f, 0.8f, 0.8f) : Color(0.5f, 0.5f, 0.5f));
    });
    Node* ground = Node::Create("Ground");
    ground->SetLocalScale({60, 0.2f, 80});
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = box;
    g->material.texture = tex;
    g->material.textureScale = {30, 40};
    tex->repeat = true;
    for (int i = 0; i < boxes; ++i) {
        Node* n = Node::Create("Box");
        n->SetPosition({static_cast<float>((i * 7) % 21 - 10), 0.6f, static_cast<float>((i * 13) % 50 - 5)});
        n->SetLocalScale({1.2f, 1.2f + (i % 3) * 0.5f, 1.2f});
        auto* mr = n->AddComponent<MeshRenderer>();
        mr->mesh = box;
        mr->material.color = Color::Hex(0x807060 + (i % 5) * 0x101010);
        mr->material.shading = i % 2 ? Shading::Flat : Shading::Lit;
        if (i % 4 == 0) n->AddComponent<Spin>();
    }
    for (int i = 0; i < 4; ++i) {
        auto* lr = Node::Create("Laser")->AddComponent<LineRenderer>();
        lr->points = {{-6.0f + i * 4, 1.5f, 20}, {0, 1.2f, -8}};
        lr->material.color = Color(1, 0.1f, 0.1f, 0.8f);
        lr->material.transparent = true;
    }
    for (int i = 0; i < 12; ++i) {
        Node* n = Node::Create("Hud");
        n->SetPosition({0.05f + 0.08f * i, 0.9f, 0});
        auto* img = n->AddComponent<OverlayImage>();
        img->texture = tex;
        img->pixelInset = {0, 0, 64, 64};
    }
    for (int i = 0; i < 6; ++i) {
        Node* n = Node::Create("HudText");
        n->SetPosition({0.05f, 0.8f - 0.06f * i, 1});
        auto* t = n->AddComponent<OverlayText>();
        t->text = i % 2 ? "Kills 12 / 40" : "\u0627\u0644\u0645\u0633\u062A\u0648\u0649 3";
        t->fontSize = 28;
    }
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 8; ++i) {
        Node* b = Node::Create("Button", canvas);
        auto* rt = b->AddComponent<RectTransform>();
        rt->sizeDelta = {140, 60};
        rt->SetAnchoredPosition({-500.0f + 140 * i, -300});
        b->AddComponent<CanvasImage>()->color = Color(0.2f, 0.4f, 0.8f, 0.8f);
        Node* label = Node::Create("Label", b);
        label->AddComponent<RectTransform>()->sizeDelta = {140, 60};
        label->AddComponent<CanvasText>()->text = "Play";
    }
}

// A 1280x720 window without vsync or sound, attached to the engine.
bool OpenWindow(benchmark::State& state, Engine& engine, WindowFrontend& front) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::echoToStdout = false;
    WindowOptions o;
    o.vsync = false;
    if (!front.Open(o, false)) {
        state.SkipWithError("no window (is there a display?)");
        return false;
    }
    front.Attach(engine);
    return true;
}

// The timed loop: each iteration pumps events, steps the engine (which
// draws), waits for the drawing and swaps; p50 and p99 go to the counters.
void TimeFrames(benchmark::State& state, Engine& engine, WindowFrontend& front) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        front.PumpEvents();
        engine.Step(1.0 / 60.0);
        gl::Finish();
        front.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
}

void BM_WindowFrame(benchmark::State& state) {
    Engine engine;
    WindowFrontend front;
    if (!OpenWindow(state, engine, front)) return;
    auto& renderer = front.GetRenderer();
    renderer.SetRenderScale(1.0f);  // full resolution, as the figures in the notes were taken
    renderer.shadows = state.range(1) > 0;
    if (state.range(1) > 0) renderer.shadowMapSize = static_cast<int>(state.range(1));
    BuildLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);  // uploads and first shapes
    TimeFrames(state, engine, front);
    state.counters["meshes"] = front.GetRenderer().Stats().meshes;
    front.Close();
}
// Arguments: boxes, shadow map size (0: no shadows).
BENCHMARK(BM_WindowFrame)
    ->Args({60, 2048})
    ->Args({200, 2048})
    ->Args({60, 1024})
    ->Args({60, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Plain-coloured boxes of which three quarters stand still, with the batch's
// world-space vertices kept from frame to frame or made anew every frame.
void BM_KeptBatch(benchmark::State& state) {
    Engine engine;
    WindowFrontend front;
    if (!OpenWindow(state, engine, front)) return;
    auto& renderer = front.GetRenderer();
    renderer.SetRenderScale(1.0f);
    renderer.keepStillMeshes = state.range(1) != 0;
    BuildLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    TimeFrames(state, engine, front);
    state.counters["batched"] = renderer.Stats().batched;
    state.counters["kept"] = renderer.Stats().kept;
    front.Close();
}
// Arguments: boxes, keep still meshes (0 or 1).
BENCHMARK(BM_KeptBatch)
    ->ArgsProduct({{200, 1000}, {0, 1}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The game's own scenes as the runner shows them, at a render scale (in
// hundredths; 0: automatic). Besides the times, one frame is drawn again with
// a fragment count per pass (a query each, read back at once, so that frame
// is not timed): fragments that passed the depth test, per window pixel
// (`ui_px` only when that frame had to draw the interface again).
void BM_GameScene(benchmark::State& state) {
    static const char* kScenes[] = {"FirstScene", "Gallery"};
    static bool registered = false;
    if (!registered) {
        RegisterGame();
        registered = true;
    }
    Engine engine;
    WindowFrontend front;
    if (!OpenWindow(state, engine, front)) return;
    auto& renderer = front.GetRenderer();
    renderer.SetRenderScale(static_cast<float>(state.range(1)) / 100.0f);
    engine.Boot(0);
    engine.Step(1.0 / 60.0);
    engine.LoadScene(kScenes[state.range(0)]);
    engine.ApplyPendingLoad();
    for (int i = 0; i < 30; ++i) {  // uploads, pictures and the governor's first moves
        front.PumpEvents();
        auto t0 = std::chrono::steady_clock::now();
        engine.Step(1.0 / 60.0);
        front.Present();
        renderer.ReportFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    TimeFrames(state, engine, front);
    // How often the interface had to be drawn again (software renderers keep its picture).
    int redrawn = 0;
    for (int i = 0; i < 60; ++i) {
        front.PumpEvents();
        engine.Step(1.0 / 60.0);
        front.Present();
        redrawn += renderer.Stats().interfaceDrawn ? 1 : 0;
    }
    state.counters["ui_redrawn"] = redrawn / 60.0;
    renderer.countFragments = true;
    front.Render(engine);
    renderer.countFragments = false;
    const auto& st = renderer.Stats();
    const double pixels = static_cast<double>(Screen::width) * Screen::height;
    state.counters["scale"] = st.scale;
    state.counters["meshes"] = st.meshes + st.batched;
    state.counters["culled"] = st.culled;
    state.counters["casters"] = st.shadowCasters;
    state.counters["draws"] = st.drawCalls;
    state.counters["kept"] = st.kept;
    state.counters["shadow_px"] = st.shadowFragments / pixels;
    state.counters["opaque_px"] = st.opaqueFragments / pixels;
    state.counters["clear_px"] = st.clearFragments / pixels;
    state.counters["upscale_px"] = st.upscaleFragments / pixels;
    state.counters["ui_px"] = st.overlayFragments / pixels;
    front.Close();
}
// Arguments: scene (0 the menu, 1 the Gallery), render scale in hundredths (0: automatic).
BENCHMARK(BM_GameScene)
    ->ArgsProduct({{0, 1}, {100, 70, 50, 0}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
