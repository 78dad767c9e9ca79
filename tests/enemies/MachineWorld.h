// The soldiers' small level with what the machines need on top: the level
// controller's bot target and sound source, hover and flying spawn points, a
// pool of drones, and the hit and trigger hooks of the machines.
#pragma once

#include "enemies/BotTemplates.h"
#include "enemies/Bots.h"
#include "enemies/EnemyWorld.h"
#include "enemies/FlyingBots.h"
#include "enemies/HazardSetup.h"
#include "level/LevelScene.h"
#include "platform/Audio.h"
#include "platform/Tween.h"

namespace cl::test {

struct DroneSetup {
    int hoverPoints = 4;
    int pool = 3;
    int maximumFlyingBots = 2;
    float spawnDistance = 20;  // from the flying spawn point to every hover point
    std::function<void(FlyingBots&)> tune{};  // changes to the drone template
};

class MachineWorld : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        InstallHazardHooks();
    }

    // The soldiers' world (its spawner not yet live), then the drones.
    void BuildDrones(WorldSetup s, const DroneSetup& d = {}) {
        s.start = false;
        Build(s);
        controller->botTarget = AddBotTarget(playerNode);
        controller->audioSource = playerNode->AddComponent<AudioSource>();
        // Hover points on a circle around the flying spawn point, all at the same distance.
        Node* from = Node::Create("flyingSpawnPoint");
        from->SetPosition({0, 6, 30});
        spawner->flyingBotsSpawnPointArray = {Ref<Node>(from)};
        for (int i = 0; i < d.hoverPoints; ++i) {
            const float a = 3.14159f * (0.25f + 0.5f * static_cast<float>(i) / std::max(1, d.hoverPoints - 1));
            Node* p = Node::Create("hoverPoint" + std::to_string(i));
            p->SetPosition(from->Position() + Vec3(std::cos(a), 0, -std::sin(a)) * d.spawnDistance);
            p->SetTag("empty");
            spawner->flyingBotsCoverPointArray.push_back(p);
        }
        spawner->maximumFlyingBots = d.maximumFlyingBots;
        for (int i = 0; i < d.pool; ++i)
            spawner->flyingBotsArray.push_back(!d.tune ? FlyingBotTemplate() : Template("FlyingBot", [tune = d.tune] {
                Node* n = FlyingBotTemplate().Instantiate();
                tune(*n->GetComponent<FlyingBots>());
                return n;
            }));
        spawnerNode->SetActive(true);
        Frame();
    }
    std::vector<FlyingBots*> Drones() {
        std::vector<FlyingBots*> out;
        for (const Ref<Node>& n : spawner->flyingBotsPool)
            if (n) out.push_back(n->GetComponent<FlyingBots>());
        return out;
    }
    FlyingBots* Flying() {
        for (FlyingBots* f : Drones())
            if (f->N().CompareTag("flyingBot_1")) return f;
        return nullptr;
    }
    // Makes the spawner's flying-bot timer due at the next frame.
    void DroneDue() { spawner->fBotTimer = spawner->fBotSpnTime + 0.01f; }
    int Tagged(const std::vector<Ref<Node>>& points, const char* tag) {
        int c = 0;
        for (auto& p : points) c += p && p->CompareTag(tag);
        return c;
    }
    int CountNamedLive(const std::string& name) {
        int c = 0;
        for (Node* n : engine->Nodes()) c += n->Name() == name && !n->BeingDestroyed();
        return c;
    }
    std::vector<Bots*> GroundBots() {
        std::vector<Bots*> out;
        for (Node* n : engine->Nodes())
            if (auto* b = n->GetComponent<Bots>(); b && !n->BeingDestroyed()) out.push_back(b);
        return out;
    }
};

}  // namespace cl::test
