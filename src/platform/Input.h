// Input as the game reads it: touches, the mouse, named buttons and axes, the
// platform's identity and the screen. Backends (the window, the automation
// runner) queue events; the engine turns them into this frame's state at the
// input phase of the frame.
#pragma once

#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace cl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // pixels, origin bottom left
    Vec2 deltaPosition{0, 0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PlatformId { Android, IPhone, Other };

struct Screen {
    static int width;
    static int height;
    static bool fullScreen;
    static void Reset() { width = 1280; height = 720; fullScreen = false; }
};

class Input {
public:
    // ---- what the game reads
    static int TouchCount() { return static_cast<int>(touches.size()); }
    static const Touch& GetTouch(int index) { return touches.at(index); }
    static const std::vector<Touch>& Touches() { return touches; }
    static Vec2 MousePosition() { return mousePosition; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Named buttons: "Fire1" (left mouse button), "Jump", and any the backends name.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Named axes in [-1, 1]: "Horizontal", "Vertical".
    static float GetAxis(std::string_view name);
    static PlatformId platform;
    static bool IsTouchPlatform() { return platform != PlatformId::Other; }
    static std::string_view PlatformName(PlatformId p);
    static bool ParsePlatform(std::string_view text, PlatformId& out);

    // ---- holding the pointer
    // A full-screen layer that is showing (an advert) holds the pointer: from
    // the next frame the game reads no touches and no mouse buttons. Touches
    // the game was following end as Canceled and held mouse buttons come up,
    // so nothing under the layer stays pressed; presses that start during the
    // hold belong to the holder until they end, even after it lets go.
    static void HoldPointer(bool hold);
    static bool PointerHeld() { return pointerHeld; }
    // What the holder reads: the touches and mouse buttons kept from the game.
    static const std::vector<Touch>& HeldTouches() { return heldTouches; }
    static bool HeldMouseButton(int button);
    static bool HeldMouseButtonDown(int button);
    static bool HeldMouseButtonUp(int button);

    // ---- what backends feed
    static void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void QueueMouseMove(Vec2 position);
    static void QueueMouseButton(int button, bool down, Vec2 position);
    static void QueueButton(std::string_view name, bool down);
    static void QueueAxis(std::string_view name, float value);
    // A touch or mouse press at a point, by whichever pointer the platform uses
    // (a touch on android and ios, the mouse elsewhere).
    static void QueuePointer(int touchId, TouchPhase phase, Vec2 position);
    // Events queued for the next frame that a person makes on purpose
    // (touches, presses, keys, axes; not bare mouse moves).
    static int PendingPresses();

    // ---- engine
    static void BeginFrame();
    static void Reset();

    struct Event {
        enum Kind { TouchEv, MouseMove, MouseButton, Button, Axis } kind = TouchEv;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position{0, 0};
        bool down = false;
        float value = 0;
        std::string name;
    };
    struct ButtonState { std::string name; bool held = false, down = false, up = false; };
    struct AxisState { std::string name; float value = 0; };
private:
    static ButtonState& ButtonNamed(std::string_view name);
    static void SetButton(std::string_view name, bool down);

    static std::vector<Touch> touches;
    static std::vector<Touch> heldTouches;
    static std::vector<ButtonState> heldButtons;
    static bool pointerHeld;
    static bool holdApplied;  // the game's touches were cancelled for this hold
    static std::vector<Event> queue;
    static std::vector<ButtonState> buttons;
    static std::vector<AxisState> axes;
    static Vec2 mousePosition;
};

}  // namespace cl
