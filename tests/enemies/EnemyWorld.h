// A small level for the soldiers and the spawner, built in the test: a
// ground, the player's node with its controller (left switched off, so the
// test sets the player status itself), ground cover points, spawn points,
// top cover points and a spawner whose fields the test sets.
#pragma once

#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTemplates.h"
#include "level/GamePlay.h"
#include "platform/Overlay.h"
#include "platform/Random.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace cl::test {

struct WorldSetup {
    int level = 3;
    int totalEnm = 12;
    int groundPoints = 4;
    int topPoints = 0;
    int maximumBomer = 0;
    std::vector<int> kinds = {1};  // ground templates by enmType
    bool sniper = false;
    bool start = true;             // make the spawner live at once
};

class EnemyWorld : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Random::Seed(20261223);
    }

    void Build(const WorldSetup& s = {}) {
        Node* ground = Node::Create("ground");
        ground->SetPosition({0, -0.5f, 5});
        ground->AddComponent<BoxCollider>()->size = {40, 1, 50};

        Node* cam = Node::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 1.6f, -16});
        cam->AddComponent<Camera>();

        playerNode = Node::Create("Player");
        playerNode->SetPosition({0, 0, -12});
        playerNode->SetTag("shooterPlr");
        controller = playerNode->AddComponent<GamePlay>();
        controller->SetEnabled(false);  // the test drives the player status
        GamePlay::player = playerNode;
        GamePlay::playerStatus = GamePlay::actived;

        spawnerNode = Node::Create("EnemyManager");
        spawnerNode->SetActive(false);
        spawner = spawnerNode->AddComponent<EnemyManager>();
        spawner->level = s.level;
        spawner->totalEnm = s.totalEnm;
        spawner->maximumBomer = s.maximumBomer;
        for (int k : s.kinds) spawner->enemyPrefabArray.push_back(SoldierTemplate(k));
        if (s.sniper) spawner->snipperEnemy = SoldierTemplate(Enemy::sniper);
        for (int i = 0; i < s.groundPoints; ++i) {
            Node* p = Node::Create("coverPoint" + std::to_string(i));
            p->SetPosition({-9.0f + 18.0f * static_cast<float>(i) / std::max(1, s.groundPoints - 1), 0, 6});
            p->SetTag("empty");
            spawner->enmCoverPtArray.push_back(p);
        }
        for (int i = 0; i < 2; ++i) {
            Node* p = Node::Create("spawnPoint" + std::to_string(i));
            p->SetPosition({i == 0 ? -6.0f : 6.0f, 0, 20});
            spawner->enmSpnPointArray.push_back(p);
        }
        for (int i = 0; i < s.topPoints; ++i) {
            Node* p = Node::Create("topPoint" + std::to_string(i));
            p->SetPosition({-5.0f + 10.0f * i, 5, 14});
            p->SetTag("empty");
            spawner->topEnmCoverPtArray.push_back(p);
        }
        Node* info = Node::Create("txt_Info");
        spawner->txt_Info = info->AddComponent<OverlayText>();
        if (s.start) spawnerNode->SetActive(true);
    }

    std::vector<Enemy*> Soldiers(int type = -1) {
        std::vector<Enemy*> out;
        for (Node* n : engine->Nodes())
            if (auto* e = n->GetComponent<Enemy>(); e && (type < 0 || e->enmType == type)) out.push_back(e);
        return out;
    }
    int CountNamed(const std::string& name) {
        int c = 0;
        for (Node* n : engine->Nodes()) c += n->Name() == name;
        return c;
    }
    // The first soldier of the level, once it has been created.
    Enemy* FirstSoldier(int maxFrames = 600) {
        Enemy* found = nullptr;
        RunUntil([&] {
            auto all = Soldiers();
            found = all.empty() ? nullptr : all.front();
            return found != nullptr;
        }, maxFrames);
        return found;
    }
    // Runs until the soldier is in cover and acting.
    bool InCover(Enemy* e, int maxFrames = 900) {
        Ref<Enemy> r(e);
        return RunUntil([&] { return !r || r->enemyStatus == Enemy::actived; }, maxFrames) && r;
    }
    static RaycastHit HitOn(Node* n) {
        RaycastHit h;
        h.node = n;
        h.point = n->Position() + Vec3(0, 1.2f, 0);
        return h;
    }
    static Ray ShotRay() { return Ray{Vec3(0, 1.5f, -12), Vec3(0, 0, 1)}; }

    Node* playerNode = nullptr;
    GamePlay* controller = nullptr;
    Node* spawnerNode = nullptr;
    EnemyManager* spawner = nullptr;
};

}  // namespace cl::test
