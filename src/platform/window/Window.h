// The game's window: SDL2 with an OpenGL 3.3 core context (or GLES 3.0),
// resizable, switchable to full screen, with vsync.
#pragma once

#include "platform/Math.h"

#include <SDL.h>

#include <string>

namespace cl {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool vsync = true;
    bool gles = false;      // a GLES 3.0 context, as a phone has
    bool hidden = false;    // no window shown (tests)
    std::string title = "Coverline";
};

class Window {
public:
    ~Window() { Close(); }
    // False (logged) when SDL, the window or the GL context cannot be made.
    bool Open(const WindowOptions& options);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    // After a failed Open: there is no display at all (no desktop, no console
    // SDL can draw on), as opposed to a display that lacks what the game needs.
    bool NoDisplay() const { return noDisplay; }

    void Swap();
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen; }
    void ToggleFullScreen() { SetFullScreen(!fullScreen); }

    // Size in SDL's units (for mouse events) and in pixels (for drawing).
    Vec2 WindowSize() const;
    void DrawableSize(int& w, int& h) const;
    // Call when the window's size changed: the GL framebuffer follows it.
    void FollowResize();
    bool Minimised() const { return minimised; }
    void SetMinimised(bool m) { minimised = m; }
    bool Gles() const { return gles; }
    SDL_Window* Handle() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullScreen = false;
    bool minimised = false;
    bool gles = false;
    bool ownsVideo = false;
    bool noDisplay = false;
    SDL_Rect windowedRect{0, 0, 0, 0};  // where the window was before full screen
};

}  // namespace cl
