// The windowed front end of the runner: a window, its renderer, input from
// SDL and the sound device. F11 switches full screen, F12 saves a screenshot
// into the data folder.
#pragma once

#include "platform/automation/Runner.h"
#include "platform/render/Renderer.h"
#include "platform/window/WindowFactory.h"
#include "platform/window/SdlInput.h"
#include "platform/window/Window.h"

#include <memory>
#include <string>

namespace cl {

class WindowFrontend : public Frontend {
public:
    ~WindowFrontend() override { Close(); }

    // ---- the runner's interface
    bool Open(const RunOptions& options) override;
    bool PumpEvents() override;
    void Attach(Engine& engine) override;
    void Present() override;
    double Now() override;
    bool SaveScreenshot(const std::string& pngPath) override;
    void Close() override;
    std::string FatalError() const override;
    std::string StatsHeader() override;

    // ---- direct use (tests, tools)
    bool Open(int width, int height, bool mouseAsTouch);
    bool Open(const WindowOptions& options, bool mouseAsTouch);
    void Render(Engine& engine);
    bool ReadPixels(struct Image& out);

    // Drawing finishes before Render returns, so a frame's work time includes
    // the GPU's (the frame statistics want that); off, the driver may overlap.
    bool finishEachFrame = false;
    std::string screenshotDir;  // where F12 saves; empty: the current folder

    Window& GetWindow() { return window; }
    render::Renderer& GetRenderer() { return renderer; }
    SdlInput& GetInput() { return input; }

private:
    void SyncScreen();
    void SaveKeyScreenshot();

    Window window;
    render::Renderer renderer;
    SdlInput input;
    Engine* engine = nullptr;
    bool screenshotRequested = false;
    bool audioAttached = false;
    double lastPresent = 0;
    int drawnWidth = 0, drawnHeight = 0;  // the drawable size the GL framebuffer was last fitted to
    float renderScale = 0;
};

}  // namespace cl
