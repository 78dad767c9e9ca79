// A fresh engine with the game's scenes and statics registered, a
// preference store in a temporary folder, and helpers to press the screen.
#pragma once

#include "game/Game.h"
#include "hub/Monitor.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace cl::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Clear();
        RegisterGame();
        engine = std::make_unique<Engine>();  // puts every registered static back
        Screen::width = 1280;
        Screen::height = 720;
        Input::platform = PlatformId::Android;
        dir = MakeTempDir();
        ASSERT_TRUE(Prefs::Open(dir));
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        log.reset();
        engine.reset();
        Prefs::Close();
        RemoveTree(dir);
        Scenes::Clear();
        Input::platform = PlatformId::Other;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    // Steps frames until the condition holds; false after maxFrames.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
    // Boots the app: the hub is kept and the main menu is open.
    void BootToMenu() {
        engine->Boot(0);
        Frame(2);
        ASSERT_EQ(engine->ActiveSceneName(), "FirstScene");
    }
    Monitor& Hub() { return *Monitor::delegateObject.Get(); }
    // The hub's own handling of the result codes, without its result screen,
    // which moves 21 and 23 on to 22 and 24 in the frame it sees them.
    void WithoutResultScreen() {
        if (Node* n = Named("resultScreen"))
            for (Behaviour* b : n->GetComponents<Behaviour>()) b->SetEnabled(false);
    }
    Node* Named(const std::string& name) {
        for (Node* n : engine->Nodes())
            if (n->Name() == name) return n;
        return nullptr;
    }
    bool Shown(const std::string& name) {
        Node* n = Named(name);
        return n && n->ActiveInHierarchy() && n->VisibleInHierarchy();
    }
    static Vec2 Centre(Node* n) {
        const Rect r = n->GetComponent<RectTransform>()->ScreenRect();
        return r.Center();
    }
    // A touch or click on a node, held for `frames` frames, then lifted.
    void Tap(Node* n, int frames = 2) {
        ASSERT_NE(n, nullptr);
        const Vec2 at = Centre(n);
        Input::QueuePointer(7, TouchPhase::Began, at);
        Frame(frames);
        Input::QueuePointer(7, TouchPhase::Ended, at);
        Frame();
    }
    void Tap(const std::string& name, int frames = 2) { Tap(Named(name), frames); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> log;
    std::string dir;
};

}  // namespace cl::test
