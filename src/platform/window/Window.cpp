#include "platform/window/Window.h"

#include "platform/Log.h"
#include "platform/render/Gl.h"

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace cl {

namespace {

// Sanitizer builds only: the GL driver keeps some allocations for the life of
// the process, part of them from code it generated; once SDL unloads the
// driver the leak checker can no longer tell those from ours. Keeping every
// loaded library in memory until exit lets the waivers below match them.
void PinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

bool Fail(const std::string& what) {
    Log::Warn("window: " + what + ": " + SDL_GetError());
    return false;
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to drivers that draw nowhere ("offscreen", "dummy") when
// there is no desktop; the game would then run unseen. Unless the user chose
// a driver, only the real ones are tried, and only those that can work here.
void ChooseVideoDrivers() {
    if (Set("SDL_VIDEODRIVER")) return;
    std::string list;
    if (Set("WAYLAND_DISPLAY") || (Set("XDG_RUNTIME_DIR") && !Set("DISPLAY"))) list += "wayland,";
    if (Set("DISPLAY")) list += "x11,";
    list += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
}

bool DrawsNowhere(const char* driver) {
    if (!driver || Set("SDL_VIDEODRIVER")) return false;
    const std::string d = driver;
    return d == "offscreen" || d == "dummy" || d == "evdev";
}
}  // namespace

bool Window::Open(const WindowOptions& o) {
    Close();
    // Touches are handled as touches; the mouse is not to pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    noDisplay = false;
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        ChooseVideoDrivers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            noDisplay = true;
            Log::Write(std::string("window: no display (") + SDL_GetError() + ")");
            return false;
        }
        ownsVideo = true;
        if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
            noDisplay = true;
            Log::Write(std::string("window: no display (only SDL's ") + SDL_GetCurrentVideoDriver() + " driver)");
            Close();
            return false;
        }
    }
    gles = o.gles;
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        Close();
        return Fail("the window could not be made");
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Close();
        return Fail(gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
    }
    SDL_GL_MakeCurrent(window, context);
    PinLoadedLibraries();
    if (const char* missing = gl::Load(SDL_GL_GetProcAddress)) {
        Log::Write(std::string("window: the GL driver lacks ") + missing);
        Close();
        return false;
    }
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync)
        Log::Write(std::string("window: no vsync (") + SDL_GetError() + "); frames are paced by the clock");
    if (o.fullScreen) SetFullScreen(true);
    Log::Write(std::string("window: ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        ownsVideo = false;
    }
}

void Window::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

void Window::SetFullScreen(bool on) {
    if (!window) return;
    if (on == fullScreen) return;
    // Without a window manager (a kiosk, a bare X server) nobody acts on the
    // full-screen request: SDL reports the screen's size while the window
    // keeps its own, and only a corner gets drawn. So the window is also
    // moved and sized to cover its display itself, and put back afterwards.
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (on) {
        SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
        SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Fail("full screen could not be changed");
        return;
    }
    if (!on && windowedRect.w > 0) {
        SDL_SetWindowSize(window, windowedRect.w, windowedRect.h);
        SDL_SetWindowPosition(window, windowedRect.x, windowedRect.y);
    }
    fullScreen = on;
    FollowResize();
}

void Window::FollowResize() {
    // Some GL drivers (Mesa's software ones among them) size the default
    // framebuffer when the context is made current and not again, so after a
    // resize or a switch to full screen only the old size would be drawn. Making
    // it current again has them fetch the window's size anew.
    if (!window || !context) return;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_MakeCurrent(window, context);
}

Vec2 Window::WindowSize() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::DrawableSize(int& w, int& h) const {
    w = h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
}

}  // namespace cl

#if defined(__SANITIZE_ADDRESS__)
// What the desktop bus, X and the GL driver keep until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLdispatch.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libgallium\n";
}
#endif
