// The engine's modules, made with every engine in one fixed order. The order
// is the order of their steps, scene hooks, picking and screen rectangles:
//   canvas      screen-space interface; lays out after input, picks first (drawn on top)
//   overlay     the older screen layer, drawn under the canvases
//   physics     fixed steps and trigger calls; picks colliders through the main camera
//   navigation  the crowd moves each frame
//   animation   animators and clip players advance each frame
//   audio       sources mix and advance each frame
//   adverts     the house advert service hands its events to the main thread each frame
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/ads/HouseAds.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace cl {

void Engine::InstallModules() {
    modules.push_back(std::make_unique<CanvasLayer>());
    modules.push_back(std::make_unique<OverlayLayer>());
    modules.push_back(std::make_unique<PhysicsWorld>());
    modules.push_back(std::make_unique<NavWorld>());
    modules.push_back(std::make_unique<AnimationSystem>());
    modules.push_back(std::make_unique<AudioMixer>());
    modules.push_back(std::make_unique<ads::HouseAds>());
}

}  // namespace cl
