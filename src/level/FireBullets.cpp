/*
 * Turns touch and mouse drags into shooter camera angles and keeps the fire image's lit state.
 * Update sorts each touch into a button touch or a look, then handles the mouse where there is no
 * touch platform, and finally drops the fire state if no touch lies in the button's area. Both
 * kinds of drag end in Look, which keeps running angles and clamps them to the camera's limits.
 */
#include "level/FireBullets.h"

#include "enemies/EnemyManager.h"
#include "level/CoverButtons.h"
#include "level/GamePlay.h"
#include "level/OverlayButtons.h"
#include "level/ShooterCamera.h"
#include "level/Touchpad.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/Prefs.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "ui/ButtonInput.h"

#include <algorithm>

namespace cl {

int FireBullets::isTouchedCancled = 0;
int FireBullets::isFired = 0;
Instance<FireBullets> FireBullets::instance{"FireBullets"};

namespace {

// A press there is a button's, not the start of a look.
bool IsButton(const Node* n) {
    // A null node, as when the pick hits nothing, is no button, so a drag may start there.
    return n && (n->GetComponent<ButtonInput>() || n->GetComponent<CoverButton>() || n->GetComponent<OverlayButton>());
}

}  // namespace

void FireBullets::Awake() {
    // Statics outlive the scene, so a new level has to clear what the last one left.
    isTouchedCancled = 0;
    isFired = 0;
    isTouched = 0;
    instance = this;
}

void FireBullets::OnDestroy() { instance.Release(this); }

void FireBullets::Start() {
    isTouchedCancled = 1;
    const int W = Screen::width, H = Screen::height;
    // The area scales from a 480 by 320 layout, multiplying before the integer division. On a 960
    // by 640 screen it is x 600, y -30, 400 wide and 400 high.
    rect = {static_cast<float>(W * 300 / 480), static_cast<float>(H * (-15) / 320), static_cast<float>(W * 200 / 480),
            static_cast<float>(H * 200 / 320)};
    auto* img = GetComponent<OverlayImage>();
    // The image stays hidden until EnableButton shows it.
    if (img) img->enabled = false;
    if (EnemyManager* m = EnemyManager::instance.Get(); m && m->level == 5) {
        if (img) img->enabled = false;
        // In level 5 touches on the button count as looks at first; EnableButton, or a touch
        // ending as a look, sets this back to 1.
        isTouchedCancled = 0;
    }
    touchValue = 5;
    sensitivity = TouchpadTweaking::Applied(TouchpadTweaking::GetTouchpadValue());
}

void FireBullets::EnableButton() {
    if (auto* img = GetComponent<OverlayImage>()) img->enabled = true;
    isTouchedCancled = 1;
}

void FireBullets::Show(const std::shared_ptr<Texture>& t) {
    if (auto* img = GetComponent<OverlayImage>(); img && t) img->texture = t;
}

void FireBullets::Look(Vec2 d) {
    ShooterGameCamera* cam = cameraRotation.Get();
    if (!cam) return;
    // The frame time times 60 is 1 at 60 frames a second. With sensitivity 1 and divisor 5 the
    // factor is then 0.2, so a 10 pixel drag turns 2 degrees.
    const float k = sensitivity / touchValue * Time::deltaTime * 60;
    // Each direction is checked against its own limit, and an axis without movement leaves its
    // camera angle alone.
    if (d.x > 0) {
        horizontalVar = std::min(horizontalVar + d.x * k, cam->maxHorizotalAngle);
        cam->angleH = horizontalVar;
    } else if (d.x < 0) {
        horizontalVar = std::max(horizontalVar + d.x * k, cam->minHorizotalAngle);
        cam->angleH = horizontalVar;
    }
    if (d.y > 0) {
        verticalVar = std::min(verticalVar + d.y * k, cam->maxVerticalAngle);
        cam->angleV = verticalVar;
    } else if (d.y < 0) {
        verticalVar = std::max(verticalVar + d.y * k, cam->minVerticalAngle);
        cam->angleV = verticalVar;
    }
}

void FireBullets::Update() {
    auto* img = GetComponent<OverlayImage>();
    if (Input::TouchCount() > 0 && GamePlay::playerStatus == GamePlay::actived) {
        // Cleared once per pass, so one finger inside the area is enough to keep the button lit,
        // whatever the others do.
        isTouched = 0;
        for (const Touch& t : Input::Touches()) {
            const bool onButton = img && img->Showing() && img->HitTest(t.position);
            if (onButton && isTouchedCancled != 0) {
                switch (t.phase) {
                case TouchPhase::Began:
                    countTouches = 0;
                    isFired = 1;
                    Show(texture_rightGlow);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    isFired = 0;
                    Show(texture_rightNormal);
                    break;
                case TouchPhase::Stationary:
                    isFired = 1;
                    Show(texture_rightGlow);
                    break;
                // A finger moving on the button lands here: it neither turns the view nor changes
                // the lit state.
                default:
                    break;
                }
            } else {
                if (t.phase == TouchPhase::Moved) Look(t.deltaPosition);
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) isTouchedCancled = 1;
            }
            if (rect.Contains(t.position)) isTouched = 1;
        }
    }
    if (!Input::IsTouchPlatform()) MouseLook();
    // This also ends the fire state when a finger slides out of the area, where no Ended phase
    // reaches the button branch.
    if (isTouched == 0) {
        isFired = 0;
        Show(texture_rightNormal);
    }
}

// The desktop's look: a drag of the left button that began anywhere but on a
// button turns the view as a touch drag of the same pixels would.
void FireBullets::MouseLook() {
    const Vec2 at = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        mouseLooking = Engine::HasCurrent() && !IsButton(Engine::Current().PickAt(at));
        lastMouse = at;
        // The keys may have tilted the view since the last drag: go on from
        // where it is rather than jump back.
        if (ShooterGameCamera* cam = cameraRotation.Get()) {
            horizontalVar = cam->angleH;
            verticalVar = cam->angleV;
        }
        return;
    }
    if (!Input::GetMouseButton(0)) {
        mouseLooking = false;
        return;
    }
    const Vec2 d = at - lastMouse;
    // Updated even while looking is not allowed, so the view does not jump by the whole missed
    // distance once it is allowed again.
    lastMouse = at;
    if (mouseLooking && GamePlay::playerStatus == GamePlay::actived && (d.x != 0 || d.y != 0)) Look(d);
}

void FireBullets::RegisterStatics() {
    instance.Register(
        [](Json& j) {
            j["isTouchedCancled"] = isTouchedCancled;
            j["isFired"] = isFired;
            if (FireBullets* f = instance.Get()) {
                j["horizontalVar"] = f->horizontalVar;
                j["verticalVar"] = f->verticalVar;
                j["sensitivity"] = f->sensitivity;
            }
        },
        [] {
            // These match the starting values at the top of the file; change both together.
            isTouchedCancled = 0;
            isFired = 0;
        });
}

}  // namespace cl
