// A fresh engine for each test, with an empty scene registry of its own.
#pragma once

#include "platform/Engine.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cl::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Clear();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        Scenes::Clear();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }
    std::unique_ptr<Engine> engine;
};

// Records lifecycle calls as "name:Call" into a shared list.
struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& s) { calls.push_back(s); }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& c : calls) n += c == s;
        return n;
    }
    std::string Joined() const {
        std::string out;
        for (auto& c : calls) out += (out.empty() ? "" : " ") + c;
        return out;
    }
};

// A temporary folder removed at the end of the test.
std::string MakeTempDir();
void RemoveTree(const std::string& dir);
// A file's whole text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace cl::test
