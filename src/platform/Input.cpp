/*
 * Collects input events in a queue and turns them, once per BeginFrame, into the touches, buttons,
 * axes and mouse position that the getters read. Queue calls only append; BeginFrame ages the last
 * frame's state, applies the queue in order and keeps what must wait for its next call. Touches
 * and mouse buttons exist twice: one set for the game and a held set, which takes new touches and
 * mouse presses while HoldPointer is on. The name indexes store positions into the button and axis
 * lists, so each list and its index must grow and be cleared together.
 */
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
std::vector<Touch> Input::heldTouches;
std::vector<Input::ButtonState> Input::heldButtons;
bool Input::pointerHeld = false;
// True once the current hold has cancelled the game's touches and mouse buttons, so that
// BeginFrame does it on the hold's first frame and not on each later one.
bool Input::holdApplied = false;
std::vector<Input::Event> Input::queue;
std::vector<Input::ButtonState> Input::buttons;
std::vector<Input::AxisState> Input::axes;
Vec2 Input::mousePosition{0, 0};

// Mouse buttons share the named button list: button 0 is stored as "mouse0", so
// GetButton("mouse0") and GetMouseButton(0) agree.
static std::string MouseButtonName(int b) { return "mouse" + std::to_string(b); }

namespace {
// Where each named button and axis sits in its list, so that finding one does
// not walk the list: a frame with many events costs in proportion to their
// number. The lists only grow, until Reset clears them and these.
struct NameHash {
    using is_transparent = void;
    // A string and a string_view of equal text hash alike, so a lookup by string_view needs no
    // temporary string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;
NameIndex buttonIndex, axisIndex;

const size_t* Find(const NameIndex& index, std::string_view name) {
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}
}  // namespace

// Adds the name when it is missing, so plain queries go through FindIndexed instead. The reference
// points into a vector: adding another name may leave it dangling.
Input::ButtonState& Input::ButtonNamed(std::string_view name) {
    if (const size_t* i = Find(buttonIndex, name); i && *i < buttons.size()) return buttons[*i];
    buttonIndex[std::string(name)] = buttons.size();
    buttons.push_back({std::string(name)});
    return buttons.back();
}

// The held layer's list (a few mouse buttons at most) is searched.
static const Input::ButtonState* FindButton(const std::vector<Input::ButtonState>& list, std::string_view name) {
    for (auto& b : list)
        if (b.name == name) return &b;
    return nullptr;
}

// The game's list goes through its index.
static const Input::ButtonState* FindIndexed(const std::vector<Input::ButtonState>& list, std::string_view name) {
    // Reading adds nothing: a name that was never set gives null, which the getters report as
    // false.
    if (const size_t* i = Find(buttonIndex, name); i && *i < list.size() && list[*i].name == name) return &list[*i];
    return nullptr;
}

namespace {
Input::ButtonState& NamedIn(std::vector<Input::ButtonState>& list, std::string_view name) {
    for (auto& b : list)
        if (b.name == name) return b;
    list.push_back({std::string(name)});
    return list.back();
}

void SetIn(std::vector<Input::ButtonState>& list, std::string_view name, bool down) {
    Input::ButtonState& b = NamedIn(list, name);
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

bool HeldIn(const std::vector<Input::ButtonState>& list, std::string_view name) {
    for (auto& b : list)
        if (b.name == name) return b.held;
    return false;
}

// An ended or cancelled touch stays listed for the frame that reports it and is dropped here at
// the start of the next. The others fall back to Stationary, so a finger that sends no event reads
// as resting.
void AgeTouches(std::vector<Touch>& list) {
    std::erase_if(list, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : list) { t.phase = TouchPhase::Stationary; t.deltaPosition = {0, 0}; }
}
}  // namespace

void Input::HoldPointer(bool hold) { pointerHeld = hold; }

bool Input::HeldMouseButton(int b) { auto* s = FindButton(heldButtons, MouseButtonName(b)); return s && s->held; }
bool Input::HeldMouseButtonDown(int b) { auto* s = FindButton(heldButtons, MouseButtonName(b)); return s && s->down; }
bool Input::HeldMouseButtonUp(int b) { auto* s = FindButton(heldButtons, MouseButtonName(b)); return s && s->up; }

bool Input::GetMouseButton(int b) { return GetButton(MouseButtonName(b)); }
bool Input::GetMouseButtonDown(int b) { return GetButtonDown(MouseButtonName(b)); }
bool Input::GetMouseButtonUp(int b) { return GetButtonUp(MouseButtonName(b)); }
bool Input::GetButton(std::string_view n) { auto* b = FindIndexed(buttons, n); return b && b->held; }
bool Input::GetButtonDown(std::string_view n) { auto* b = FindIndexed(buttons, n); return b && b->down; }
bool Input::GetButtonUp(std::string_view n) { auto* b = FindIndexed(buttons, n); return b && b->up; }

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

// Matches against PlatformName's own text, so "ios" gives IPhone and "iOS" matches nothing. On
// false, out keeps its old value.
bool Input::ParsePlatform(std::string_view text, PlatformId& out) {
    for (PlatformId p : {PlatformId::Android, PlatformId::IPhone, PlatformId::Other})
        if (PlatformName(p) == text) { out = p; return true; }
    return false;
}

// Counts queued events other than mouse moves, so touch movement, axis changes and events put off
// by BeginFrame count too.
int Input::PendingPresses() {
    int n = 0;
    for (const Event& e : queue) n += e.kind != Event::MouseMove;
    return n;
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
    // Clamped on entry: a value of 1.7 is queued as 1.
    e.name = std::string(name); e.value = std::clamp(value, -1.0f, 1.0f);
    queue.push_back(std::move(e));
}

// Without touch, the touch id is dropped, a resting finger becomes a mouse move, and a cancel
// becomes a release of button 0.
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
    AgeTouches(touches);
    AgeTouches(heldTouches);
    // Edges are cleared before the hold and the queue are handled; clearing them later would wipe
    // the ups and downs this frame has to report.
    for (auto& b : buttons) b.down = b.up = false;
    for (auto& b : heldButtons) b.down = b.up = false;

    // Done before the queue is read, so a touch cancelled here ignores its remaining moves and its
    // end. The next frame's ageing drops it, and later moves then find no such touch.
    if (pointerHeld && !holdApplied) {
        // The layer covers what the game was following: let go of it.
        for (auto& t : touches) t.phase = TouchPhase::Canceled;
        for (int m = 0; m < 3; ++m)
            if (GetMouseButton(m)) {
                SetButton(MouseButtonName(m), false);
                // Fire1 follows mouse button 0 and must be let go with it: the real release, when
                // it comes, finds mouse0 already up and is skipped before it reaches Fire1.
                if (m == 0) SetButton("Fire1", false);
            }
        holdApplied = true;
    } else if (!pointerHeld) {
        holdApplied = false;
    }

    // Each touch and button changes state at most once a frame, so that every
    // phase is seen; a second change waits for the next frame, as do all
    // later events of the same touch or button.
    // Sets and indexes, so that each event costs the same however many came
    // before it in the frame.
    std::vector<Event> later;
    std::unordered_set<int> blockedTouches;
    // Buttons that changed this frame, by their place in `buttons` (a mouse
    // button that went to the holder is marked under its own name there too).
    std::vector<char> blockedButtons;
    auto buttonAt = [](std::string_view name) { return static_cast<size_t>(&ButtonNamed(name) - buttons.data()); };
    auto isBlocked = [&](size_t i) { return i < blockedButtons.size() && blockedButtons[i]; };
    auto block = [&](size_t i) {
        // Names may have been added since the last resize, so the marks grow to the list's present
        // size; new ones start at 0.
        if (blockedButtons.size() <= i) blockedButtons.resize(buttons.size());
        blockedButtons[i] = 1;
    };
    std::unordered_map<int, size_t> touchAt, heldAt;  // finger id -> place in its list
    // Built after ageing, because erasing ended touches shifts positions. The event loop only
    // appends to these lists, so the positions hold throughout it.
    for (size_t i = 0; i < touches.size(); ++i) touchAt[touches[i].fingerId] = i;
    for (size_t i = 0; i < heldTouches.size(); ++i) heldAt[heldTouches[i].fingerId] = i;
    auto blocked = [](auto& set, const auto& key) { return set.find(key) != set.end(); };
    for (auto& e : queue) {
        switch (e.kind) {
            case Event::TouchEv: {
                if (blocked(blockedTouches, e.id)) { later.push_back(std::move(e)); break; }
                // A touch goes to whoever has it; a new one to the holder while the pointer is held.
                const bool toHolder = heldAt.count(e.id) || (pointerHeld && !touchAt.count(e.id));
                std::vector<Touch>& list = toHolder ? heldTouches : touches;
                auto& at = toHolder ? heldAt : touchAt;
                const auto found = at.find(e.id);
                auto it = found == at.end() ? list.end() : list.begin() + static_cast<long>(found->second);
                if (e.phase == TouchPhase::Began) {
                    // The finger is still listed, for instance just cancelled by a hold, so its
                    // new touch waits until ageing has removed the old one.
                    if (it != list.end()) { blockedTouches.insert(e.id); later.push_back(std::move(e)); break; }
                    at[e.id] = list.size();
                    list.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
                    blockedTouches.insert(e.id);
                } else if (it == list.end()) {
                    // movement or end of a touch that never began: ignore
                } else if (it->phase == TouchPhase::Canceled) {
                    // cancelled by a hold: the rest of this touch is nobody's
                } else if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                    // Several moves in one frame add up: x going from 100 to 104 and then 109
                    // gives a delta of 9.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A touch that moves in its first frame stays Began, so its start is not lost.
                    if (it->phase == TouchPhase::Stationary && it->deltaPosition != Vec2(0, 0)) it->phase = TouchPhase::Moved;
                } else {
                    // A tap queued whole shows Began in this frame and Ended in the next, and is
                    // gone in the one after.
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
                const std::string name = MouseButtonName(e.id);
                const size_t at = buttonAt(name);
                // Down, up, down queued together take three frames, one change each.
                if (isBlocked(at)) { later.push_back(std::move(e)); break; }
                mousePosition = e.position;
                // A press made during a hold stays the holder's until it comes up.
                const bool toHolder = HeldIn(heldButtons, name) || (pointerHeld && e.down);
                if (toHolder) {
                    if (HeldIn(heldButtons, name) == e.down) break;
                    SetIn(heldButtons, name, e.down);
                    block(at);
                    break;
                }
                const bool wasHeld = GetButton(name);
                // A repeat changes nothing and does not block, so a real change later in the queue
                // can still apply this frame.
                if (wasHeld == e.down) break;
                SetButton(name, e.down);
                if (e.id == 0) SetButton("Fire1", e.down);
                block(at);
                break;
            }
            case Event::Button: {
                const size_t at = buttonAt(e.name);
                if (isBlocked(at)) { later.push_back(std::move(e)); break; }
                // Named buttons take no notice of a hold: they go to the game even while the
                // pointer is held.
                ButtonState& b = buttons[at];
                if (b.held == e.down) break;
                if (e.down) b.down = true;
                else b.up = true;
                b.held = e.down;
                block(at);
                break;
            }
            // An axis has no phases, so nothing is put off: the last queued value wins and stays
            // until another event changes it.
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
    // Replaced after the loop, which is still walking the old queue. Events put off keep their
    // order and come ahead of whatever is queued next.
    queue = std::move(later);
}

void Input::Reset() {
    touches.clear();
    heldTouches.clear();
    heldButtons.clear();
    pointerHeld = false;
    holdApplied = false;
    queue.clear();
    buttons.clear();
    axes.clear();
    // A position left over here could point past the end of the refilled list, or at another
    // name's entry.
    buttonIndex.clear();
    axisIndex.clear();
    mousePosition = {0, 0};
    platform = PlatformId::Other;
    Screen::Reset();
}

}  // namespace cl
