/*
 * Runs the game in a window: it opens the window and renderer, feeds SDL events to the input,
 * draws the engine and paces the frames. Open must succeed first, and Attach then hooks Render
 * into the engine and gives its mixer a sound device. In each frame PumpEvents handles events and
 * brings the sizes up to date, Render draws into the back buffer, and Present swaps it and waits
 * out the frame period. Close undoes all this and also runs from the destructor.
 */
#include "platform/window/WindowFrontend.h"

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Gl.h"
#include "platform/text/TextShaper.h"
#include "platform/window/Png.h"
#include "platform/window/SdlAudio.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

namespace cl {

std::unique_ptr<Frontend> MakeWindowFrontend() { return std::make_unique<WindowFrontend>(); }

bool WindowFrontend::Open(const RunOptions& o) {
    WindowOptions w;
    w.width = o.screenWidth;
    w.height = o.screenHeight;
    w.fullScreen = o.fullScreen;
    finishEachFrame = !o.frameStatsFile.empty();
    // Only kept here; the renderer receives it in the last Open overload, after its Init.
    renderScale = o.renderScale;
    screenshotDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // Any platform but Other is played by touch, so there the left mouse button stands in for a
    // finger.
    return Open(w, o.platform != PlatformId::Other);
}

std::string WindowFrontend::FatalError() const {
    // Empty unless the last Open found no display; other failures to open are only logged.
    if (!window.NoDisplay()) return {};
    const char* display = std::getenv("DISPLAY");
    return std::string("there is no display to open the window on (") +
           (display && *display ? "DISPLAY=" + std::string(display) + " cannot be reached" : "DISPLAY is not set") +
           "); run with --headless to play without a window, or start it from a desktop";
}

bool WindowFrontend::Open(int width, int height, bool mouseAsTouch) {
    WindowOptions w;
    w.width = width;
    w.height = height;
    return Open(w, mouseAsTouch);
}

bool WindowFrontend::Open(const WindowOptions& options, bool mouseAsTouch) {
    // The window comes first because its Open makes the GL context current and loads the GL
    // functions the renderer uses.
    if (!window.Open(options)) return false;
    if (!renderer.Init(window.Gles())) {
        window.Close();
        return false;
    }
    renderer.SetRenderScale(renderScale);
    input.mouseAsTouch = mouseAsTouch;
    text::Shaper::InstallMeasure();
    SyncScreen();
    Screen::fullScreen = window.FullScreen();
    // Starts the frame clock here; from its initial 0 the first Present would report the clock's
    // whole reading as one frame.
    lastPresent = Now();
    return true;
}

void WindowFrontend::Attach(Engine& e) {
    // Only the pointer is kept, so the engine must live until Close, which still calls into it.
    engine = &e;
    e.SetRenderHook([this] {
        if (engine) Render(*engine);
    });
    if (auto out = SdlAudioOutput::Open()) {
        e.Module<AudioMixer>().SetOutput(std::move(out));
        // Set only when a device was handed over, so that Close leaves the mixer's output alone
        // otherwise.
        audioAttached = true;
    }
}

void WindowFrontend::SyncScreen() {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    // Refitting makes the GL context current anew, so it is done only when the size differs from
    // the last one fitted.
    if (w != drawnWidth || h != drawnHeight) {
        window.FollowResize();
        drawnWidth = w;
        drawnHeight = h;
    }
    // When the drawable has no size, Screen keeps its last usable one.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
    input.SetSizes(window.WindowSize(), {static_cast<float>(w), static_cast<float>(h)});
}

bool WindowFrontend::PumpEvents() {
    if (!window.IsOpen()) return false;
    bool keepOpen = true;
    SDL_Event e;
    // The queue is drained even after a quit event; the result is returned only at the end.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepOpen = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: window.SetMinimised(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: window.SetMinimised(false); break;
                    // Keys and buttons released while another window has the focus may not be
                    // reported here, and would seem held forever.
                    case SDL_WINDOWEVENT_FOCUS_LOST: input.CancelAll(); break;
                    case SDL_WINDOWEVENT_CLOSE: keepOpen = false; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                    window.ToggleFullScreen();
                    Screen::fullScreen = window.FullScreen();
                    break;
                }
                if (e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat) {
                    // Only a request: the picture is taken in Render, once a frame has been drawn.
                    screenshotRequested = true;
                    break;
                }
                input.Handle(e);
                break;
            default:
                input.Handle(e);
                break;
        }
    }
    // The game may have asked for full screen itself.
    if (Screen::fullScreen != window.FullScreen()) {
        window.SetFullScreen(Screen::fullScreen);
        // Reads back what the window really did; if the switch failed, the request is dropped
        // instead of being tried again at every pump.
        Screen::fullScreen = window.FullScreen();
    }
    // Comes after both ways of switching full screen, so the coming frame already uses the new
    // size.
    SyncScreen();
    return keepOpen;
}

void WindowFrontend::Render(Engine& e) {
    if (!window.IsOpen() || window.Minimised()) return;
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    renderer.Draw(e, w, h);
    if (screenshotRequested) {
        screenshotRequested = false;
        // Has to happen between drawing and the swap in Present, while the back buffer still holds
        // this frame.
        SaveKeyScreenshot();
    }
    if (finishEachFrame) gl::Finish();
}

void WindowFrontend::Present() {
    if (!window.IsOpen()) return;
    // A target of 60 gives a period of about 16.7 ms; zero or less means no limit from the clock.
    double period = Time::targetFrameRate > 0 ? 1.0 / Time::targetFrameRate : 0.0;
    if (window.Minimised()) {
        // Nothing is drawn; keep the game at a gentle pace instead of spinning.
        if (period <= 0) period = 1.0 / 30.0;
    } else {
        window.Swap();
        // Everything since the last frame was handed over, waits excluded:
        // what the scale governor weighs against the frame budget.
        renderer.ReportFrame((Now() - lastPresent) * 1000.0);
    }
    if (period > 0) {
        // With a 16.7 ms period and 10 ms gone since the last present, this leaves 6.7 ms to
        // sleep. A late frame gives a negative wait and goes straight on.
        double wait = lastPresent + period - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Taken after the sleep and not computed as the old time plus the period, so a late frame is
    // not made up for by rushing the next ones.
    lastPresent = Now();
}

double WindowFrontend::Now() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set. Only differences between two
    // readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool WindowFrontend::ReadPixels(Image& out) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    gl::Finish();
    // Framebuffer 0 is the window's own; another one may still be bound after drawing.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    // Rows must follow each other without padding to fit the w * h * 4 bytes set aside; an
    // alignment of 8, say, would pad rows of odd width.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window has no use for alpha
    return gl::GetError() == GL_NO_ERROR;
}

bool WindowFrontend::SaveScreenshot(const std::string& path) {
    if (!window.IsOpen() || !renderer.Ready()) return false;
    // The back buffer is undefined after a swap: draw the scene's current state again.
    if (engine) {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        renderer.Draw(*engine, w, h);
    }
    Image img;
    if (!ReadPixels(img)) {
        Log::Warn("Screenshot failed: the frame could not be read back");
        return false;
    }
    std::string err;
    if (!WritePng(path, img, err)) {
        Log::Warn("Screenshot failed: " + err);
        return false;
    }
    Log::Write("Screenshot saved to " + path);
    return true;
}

// Reads the back buffer as it stands, without drawing again as SaveScreenshot does, and so relies
// on being called from Render.
void WindowFrontend::SaveKeyScreenshot() {
    std::error_code ec;
    std::filesystem::path dir = screenshotDir.empty() ? std::filesystem::path(".") : std::filesystem::path(screenshotDir);
    // With an error code this does not throw; a folder that could not be made shows up when the
    // file is written.
    std::filesystem::create_directories(dir, ec);
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    std::filesystem::path file = dir / (std::string("screenshot-") + stamp + ".png");
    // The stamp is only exact to the second: a second picture within it gets "-2" before the
    // extension, a third "-3".
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    Image img;
    std::string err;
    if (!ReadPixels(img) || !WritePng(file.string(), img, err)) {
        // An empty message means ReadPixels failed, since WritePng is then not called.
        Log::Warn("Screenshot failed: " + (err.empty() ? std::string("the frame could not be read back") : err));
        return;
    }
    Log::Write("Screenshot saved to " + file.string());
}

std::string WindowFrontend::StatsHeader() {
    char scale[16];
    std::snprintf(scale, sizeof scale, "%.2f", renderer.Scale());
    std::string h = std::string("render-scale ") + scale;
    // A chosen scale of 0.75 reads "render-scale 0.75 fixed", followed by the renderer's name.
    if (!renderer.AutomaticScale()) h += " fixed";
    else h += renderer.SoftwareRenderer() ? " auto (dynamic: software renderer)" : " auto (GPU)";
    return h + ", renderer " + renderer.RendererName();
}

void WindowFrontend::Close() {
    if (engine) {
        // The hook holds a pointer to this object and must go before it does.
        engine->SetRenderHook({});
        if (audioAttached) engine->Module<AudioMixer>().SetOutput(nullptr);
        engine = nullptr;
    }
    audioAttached = false;
    // Before the window closes, because the renderer's GL objects need the context that goes with
    // it.
    if (window.IsOpen()) renderer.Shutdown();
    window.Close();
}

}  // namespace cl
