#include "platform/Input.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cl {

int Screen::width = 1280;
int Screen::height = 720;
bool Screen::fullScreen = false;

PlatformId Input::platform = PlatformId::Other;
std::vector<Touch> Input::touches;
std::vector<Input::Event> Input::queue;
std::vector<Input::ButtonState> Input::buttons;
std::vector<Input::AxisState> Input::axes;
Vec2 Input::mousePosition{0, 0};

static std::string MouseButtonName(int b) { return "mouse" + std::to_string(b); }

namespace {
// Where each named button and axis sits in its list, so that finding one does
// not walk the list: a frame with many events costs in proportion to their
// number. The lists only grow, until Reset clears them and these.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;
NameIndex buttonIndex, axisIndex;

const size_t* Find(const NameIndex& index, std::string_view name) {
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}
}  // namespace

Input::ButtonState& Input::ButtonNamed(std::string_view name) {
    if (const size_t* i = Find(buttonIndex, name); i && *i < buttons.size()) return buttons[*i];
    buttonIndex[std::string(name)] = buttons.size();
    buttons.push_back({std::string(name)});
    return buttons.back();
}

static const Input::ButtonState* FindButton(const std::vector<Input::ButtonState>& list, std::string_view name) {
    if (const size_t* i = Find(buttonIndex, name); i && *i < list.size() && list[*i].name == name) return &list[*i];
    return nullptr;
}

bool Input::GetMouseButton(int b) { return GetButton(MouseButtonName(b)); }
bool Input::GetMouseButtonDown(int b) { return GetButtonDown(MouseButtonName(b)); }
bool Input::GetMouseButtonUp(int b) { return GetButtonUp(MouseButtonName(b)); }
bool Input::GetButton(std::string_view n) { auto* b = FindButton(buttons, n); return b && b->held; }
bool Input::GetButtonDown(std::string_view n) { auto* b = FindButton(buttons, n); return b && b->down; }
bool Input::GetButtonUp(std::string_view n) { auto* b = FindButton(buttons, n); return b && b->up; }

float Input::GetAxis(std::string_view name) {
    if (const size_t* i = Find(axisIndex, name); i && *i < axes.size()) return axes[*i].value;
    return 0.0f;
}

std::string_view Input::PlatformName(PlatformId p) {
    switch (p) {
        case PlatformId::Android: return "android";
        case PlatformId::IPhone: return "ios";
        case PlatformId::Other: return "other";
    }
    return "other";
}

bool Input::ParsePlatform(std::string_view text, PlatformId& out) {
    for (PlatformId p : {PlatformId::Android, PlatformId::IPhone, PlatformId::Other})
        if (PlatformName(p) == text) { out = p; return true; }
    return false;
}

void Input::QueueTouch(int id, TouchPhase phase, Vec2 pos) {
    Event e;
    e.kind = Event::TouchEv;
    e.id = id; e.phase = phase; e.position = pos;
    queue.push_back(std::move(e));
}

void Input::QueueMouseMove(Vec2 pos) {
    Event e;
    e.kind = Event::MouseMove;
    e.position = pos;
    queue.push_back(std::move(e));
}

void Input::QueueMouseButton(int button, bool down, Vec2 pos) {
    Event e;
    e.kind = Event::MouseButton;
    e.id = button; e.down = down; e.position = pos;
    queue.push_back(std::move(e));
}

void Input::QueueButton(std::string_view name, bool down) {
    Event e;
    e.kind = Event::Button;
    e.name = std::string(name); e.down = down;
    queue.push_back(std::move(e));
}

void Input::QueueAxis(std::string_view name, float value) {
    Event e;
    e.kind = Event::Axis;
    e.name = std::string(name); e.value = std::clamp(value, -1.0f, 1.0f);
    queue.push_back(std::move(e));
}

void Input::QueuePointer(int touchId, TouchPhase phase, Vec2 pos) {
    if (IsTouchPlatform()) {
        QueueTouch(touchId, phase, pos);
        return;
    }
    switch (phase) {
        case TouchPhase::Began: QueueMouseButton(0, true, pos); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: QueueMouseMove(pos); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: QueueMouseButton(0, false, pos); break;
    }
}

void Input::SetButton(std::string_view name, bool down) {
    ButtonState& b = ButtonNamed(name);
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

void Input::BeginFrame() {
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) { t.phase = TouchPhase::Stationary; t.deltaPosition = {0, 0}; }
    for (auto& b : buttons) b.down = b.up = false;

    // Each touch and button changes state at most once a frame, so that every
    // phase is seen; a second change waits for the next frame, as do all
    // later events of the same touch or button.
    std::vector<Event> later;
    std::unordered_set<int> blockedTouches;
    std::vector<char> blockedButtons;  // by place in `buttons`
    auto buttonAt = [](std::string_view name) { return static_cast<size_t>(&ButtonNamed(name) - buttons.data()); };
    auto isBlocked = [&](size_t i) { return i < blockedButtons.size() && blockedButtons[i]; };
    auto change = [&](size_t i, bool down) {
        ButtonState& b = buttons[i];
        if (down && !b.held) b.down = true;
        if (!down && b.held) b.up = true;
        b.held = down;
        if (blockedButtons.size() <= i) blockedButtons.resize(buttons.size());
        blockedButtons[i] = 1;
    };
    // Touches by finger id; rebuilt whenever one is added (rare: a few fingers).
    std::unordered_map<int, size_t> touchIndex;
    for (size_t i = 0; i < touches.size(); ++i) touchIndex[touches[i].fingerId] = i;
    auto blocked = [](auto& set, const auto& key) { return set.find(key) != set.end(); };
    for (auto& e : queue) {
        switch (e.kind) {
            case Event::TouchEv: {
                if (blocked(blockedTouches, e.id)) { later.push_back(std::move(e)); break; }
                const auto found = touchIndex.find(e.id);
                auto it = found == touchIndex.end() ? touches.end() : touches.begin() + static_cast<long>(found->second);
                if (e.phase == TouchPhase::Began) {
                    if (it != touches.end()) { blockedTouches.insert(e.id); later.push_back(std::move(e)); break; }
                    touchIndex[e.id] = touches.size();
                    touches.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
                    blockedTouches.insert(e.id);
                } else if (it == touches.end()) {
                    // movement or end of a touch that never began: ignore
                } else if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    if (it->phase == TouchPhase::Stationary && it->deltaPosition != Vec2(0, 0)) it->phase = TouchPhase::Moved;
                } else {
                    if (it->phase == TouchPhase::Began) { blockedTouches.insert(e.id); later.push_back(std::move(e)); break; }
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->phase = e.phase;
                    blockedTouches.insert(e.id);
                }
                break;
            }
            case Event::MouseMove: mousePosition = e.position; break;
            case Event::MouseButton: {
                const size_t i = buttonAt(MouseButtonName(e.id));
                if (isBlocked(i)) { later.push_back(std::move(e)); break; }
                mousePosition = e.position;
                if (buttons[i].held == e.down) break;
                change(i, e.down);
                if (e.id == 0) SetButton("Fire1", e.down);
                break;
            }
            case Event::Button: {
                const size_t i = buttonAt(e.name);
                if (isBlocked(i)) { later.push_back(std::move(e)); break; }
                if (buttons[i].held == e.down) break;
                change(i, e.down);
                break;
            }
            case Event::Axis: {
                if (const size_t* i = Find(axisIndex, e.name); i && *i < axes.size()) {
                    axes[*i].value = e.value;
                } else {
                    axisIndex[e.name] = axes.size();
                    axes.push_back({e.name, e.value});
                }
                break;
            }
        }
    }
    queue = std::move(later);
}

void Input::Reset() {
    touches.clear();
    queue.clear();
    buttons.clear();
    axes.clear();
    buttonIndex.clear();
    axisIndex.clear();
    mousePosition = {0, 0};
    platform = PlatformId::Other;
    Screen::Reset();
}

}  // namespace cl
