// Scripted input for the automation runner: JSON lines, each naming the
// frame it acts on and one action.
#pragma once

#include "platform/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace cl {

class Engine;
class Node;

class Script {
public:
    static constexpr size_t kMaxLineBytes = 1 << 20;
    // False (with a one-line message) when the file is missing, is a folder or
    // a pipe, has a line longer than kMaxLineBytes, or a line is not valid JSON.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);
    // Queues this frame's input: releases scheduled by earlier taps and holds,
    // then the frame's own actions in file order.
    void Apply(long frame, Engine& engine);
    // After the run: one line for each action whose frame never came.
    void ReportUnreached(long framesRun) const;

    // How `tap_button` finds the active button with a given number; installed
    // by the game once buttons exist.
    using ButtonLocator = std::function<Node*(int buttonNumber)>;
    static void SetButtonLocator(ButtonLocator locator);

private:
    struct Action { long frame; int line; nlohmann::json body; };
    struct Release { long frame; int id; Vec2 position; };
    void Do(const Action& a, Engine& engine);
    void Press(long frame, Vec2 at, long releaseFrame);
    void Drag(long frame, Vec2 from, Vec2 by);
    std::vector<Action> actions;   // sorted by frame, stable
    std::vector<Release> moves;    // a drag's step, the frame after its press
    std::vector<Release> releases;
    size_t next = 0;
    int nextPointerId = 100;
};

}  // namespace cl
