// Engine systems beyond the core: the screen layers, physics, navigation,
// animation and audio. The engine makes one of each when it is made, always
// in the same order (see Engine::InstallModules), so a headless run and a
// windowed one step them alike. No module makes or needs another.
#pragma once

#include "platform/Math.h"

namespace cl {

class Node;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    // A short name, for the state of a run and for tests of the order.
    virtual const char* Name() const { return "module"; }
    virtual void FixedStep(float dt) { (void)dt; }
    // Once the frame's input is read, before pointer calls (canvases lay out).
    virtual void AfterInput() {}
    virtual void FrameUpdate(float dt) { (void)dt; }
    // After LateUpdate, just before the frame is drawn (canvases lay out
    // again, so what is drawn is what the next frame's presses meet).
    virtual void BeforeDraw() {}
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}
    // Screen rectangle of a node this module knows how to place (a canvas
    // element, an overlay image, a collider through the main camera).
    virtual bool ScreenRectOf(const Node& node, Rect& out) const { (void)node; (void)out; return false; }
    // The node this module has under a screen point, for pointer calls; for a
    // 3D module, distance is how far along the camera's ray it lies.
    virtual Node* Pick(Vec2 screenPoint, float& distance) const { (void)screenPoint; (void)distance; return nullptr; }
};

}  // namespace cl
