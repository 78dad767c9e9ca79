#include "shell/BootScene.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace cl {

namespace {
// Until the menus exist the boot scene is a small turntable so that the
// runner has something to run.
class BootSpinner : public Behaviour {
public:
    void Start() override { Log::Write("Coverline started"); }
    void Update() override { N().Rotate({0, 45.0f * Time::deltaTime, 0}); }
};

void BuildBoot() {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 1.5f, -6});
    Node* light = Node::Create("Sun");
    light->AddComponent<Light>();
    light->SetEulerAngles({50, 30, 0});
    Node* spinner = Node::Create("Spinner");
    spinner->AddComponent<BootSpinner>();
}
}  // namespace

void RegisterBootScene() { Scenes::Register("Boot", BuildBoot); }

}  // namespace cl
