// What ButtonListener and ButtonListenerCS share: a canvas button that does
// its own hit testing each frame and turns raw touches (or the mouse on
// desktop) into enter, down, hold, clicked, up and exit. While held it
// shrinks with a springy tween and may swap its picture; subclasses react
// through the On... hooks.
//
// Not a button on its own: each of the two classes picks its picture and
// tint, measures its hit size, orders OnUpdate around the input, and owns
// its isSomeoneSelected, so that a finger sliding off one kind of button
// never carries onto the other.
#pragma once

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Component.h"

#include <memory>

namespace cl {

class ButtonInput : public Behaviour {
public:
    bool scaleOnHold = true;
    std::shared_ptr<Texture> heldTexture;
    std::shared_ptr<Texture> buttonEnter, buttonDown, buttonHold;
    std::shared_ptr<Texture> buttonClicked, buttonUp, buttonExit;
    float ActualWidth = 0;
    float ActualHeight = 0;
    Vec3 ActualScale{1, 1, 1};
    Vec3 PositionBackUp{0, 0, 0};
    int isRecting = 0;
    int isSelected = 0;
    int wasSelected = 0;
    int mouseStatus = 0;

    void Awake() final;

protected:
    // someoneSelected is the class's own static isSomeoneSelected.
    explicit ButtonInput(int& someoneSelected) : someoneSelected(&someoneSelected) {}

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnButtonEnter() {}
    virtual void OnButtonDown() {}
    virtual void OnButtonHold() {}
    virtual void OnButtonClicked() {}
    virtual void OnButtonUp() {}
    virtual void OnButtonExit() {}

    // The first frame, once the pictures are found: the event pictures, a
    // clear selection, the rest scale and the hit size.
    void SetUpButton();
    // One frame of input, selection and hold. A hidden button takes no input;
    // if it was held it lets go first (exit, and up if it was pressed).
    void HandleInput();

    // The moments at which a tinted button changes its tint.
    enum class TintMoment { Clicked, Exited, Held };

private:
    // The canvas image whose texture the event pictures replace.
    virtual CanvasImage* Picture() const = 0;
    virtual void Tint(TintMoment) {}

    void ShowPicture(const std::shared_ptr<Texture>& t);
    void Down();
    void Enter();
    void Up();
    void ReleaseWithClick();
    void Exit();
    void SpringBack();
    void LetGoWhileHidden();
    // The rectangle the renderer draws for this node at its rest scale, so a
    // shrunk button keeps its size; also updates ActualWidth and ActualHeight.
    Rect HitRect();
    void HandleTouches(const Rect& r);
    void HandleMouse(const Rect& r);

    int* someoneSelected;
    // The finger that pressed or entered the button; only it can release it.
    static constexpr int kNoFinger = -1;
    int holdingFinger = kNoFinger;
};

}  // namespace cl
