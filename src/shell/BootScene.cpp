#include "shell/BootScene.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "services/AdvertConfig.h"
#include "shell/HubScene.h"
#include "shell/MenuKit.h"

namespace cl {

namespace {
// Moves on to the main menu once the kept behaviours have run their first frame.
class BootLoader : public Behaviour {
public:
    void Start() override {
        Log::Write("Coverline started");
        SceneManager::LoadScene("FirstScene");
    }
};

void BuildBoot() {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->SetPosition({0, 1.5f, -6});
    BuildHub();
    BuildAdvertHandler();  // kept for the whole run, like the hub
    MenuKit::BuildMusic();  // the music switcher and the sound player, kept too
    Node::Create("BootLoader")->AddComponent<BootLoader>();
}
}  // namespace

void RegisterBootScene() { Scenes::Register("Boot", BuildBoot); }

}  // namespace cl
