// A game booted headless for benchmarks: every scene registered, the store
// in a folder of its own, the boot scene run; removed again afterwards.
#pragma once

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Random.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The game booted to its menu on a store in a fresh temporary folder.
struct BootedGame {
    BootedGame() {
        cl::Log::echoToStdout = false;
        cl::Scenes::Clear();
        cl::RegisterGame();
        std::string tmpl = (std::filesystem::temp_directory_path() / "coverline-bench-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) dir = made;
        cl::Prefs::Open(dir);
        engine = std::make_unique<cl::Engine>();
        cl::Random::Seed(7);
        engine->Boot(0);
        Frames(2);
    }
    ~BootedGame() {
        engine.reset();
        cl::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        cl::Scenes::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
    }
    int Count(const std::string& name) const {
        int c = 0;
        for (cl::Node* n : engine->Nodes()) c += n->Name() == name;
        return c;
    }
    std::string dir;
    std::unique_ptr<cl::Engine> engine;
};

}  // namespace
