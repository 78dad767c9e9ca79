// The automation runner: runs the game headless or in a window for a number
// of frames, feeds scripted input, and writes the log and a state dump.
// Its options, input lines and dump are a fixed contract for outside tests:
// extend them, never change what exists.
#pragma once

#include "platform/Input.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cl {

class Engine;

struct RunOptions {
    bool headless = false;
    std::optional<long> frames;          // headless default 600; windowed: until closed
    uint64_t seed = 0;
    std::string dataDir;                 // empty: the per-user data folder
    std::vector<std::string> prefInts, prefFloats, prefStrings;  // "K=V"
    std::string scene;                   // loaded after the first frame
    int screenWidth = 1280, screenHeight = 720;
    PlatformId platform = PlatformId::Other;
    std::string inputFile;
    std::string dumpStateFile;
    std::string logFile;
    std::string screenshotFile;          // taken after the last frame (window only)
    std::string frameStatsFile;          // one line per frame: work ms, whole ms
    bool fullScreen = false;
    std::string promoServer;             // http(s) address of the promotion server
    bool verbose = false;                // window run: log lines on the terminal too
    std::optional<double> adFill;        // house adverts: share of loads that fill, 0..1
    std::optional<double> adLatency;     // house adverts: seconds before a load answers
    float renderScale = 0;               // the 3D layer's resolution, 0.25 to 1; 0: chosen per machine
    bool autoplay = false;               // the autoplayer plays from the first frame
    std::string autoplaySkill = "skilled";
    int autoplayResults = 0;             // the run ends once the autoplayer has seen this many levels end; 0: never
    double attractAfter = 30;            // window run: idle seconds on the main menu before the autoplayer starts; 0: never
};



// What drives a windowed run; the window module provides one.
class Frontend {
public:
    virtual ~Frontend() = default;
    virtual bool Open(const RunOptions& options) = 0;
    virtual bool PumpEvents() = 0;          // false once the user closes the window
    virtual void Attach(Engine& engine) = 0; // installs the render hook
    virtual void Present() = 0;             // swaps; waits for the display
    virtual double Now() = 0;               // seconds, monotonic
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    virtual void Close() = 0;
    // After a failed Open: why the game cannot run at all this way (no
    // display, say), with what to do instead; empty when running headless
    // instead is the right fallback.
    virtual std::string FatalError() const { return {}; }
    // The first line of the frame statistics, after "# " (how the frames are drawn).
    virtual std::string StatsHeader() { return {}; }
};

using FrontendFactory = std::function<std::unique_ptr<Frontend>()>;
void SetFrontendFactory(FrontendFactory f);

// Per-user data folder for the game's files.
std::string DefaultDataDir();

// Parses the command line. Returns an exit code >= 0 when the process should
// stop at once (2 for a bad option, with a message on stderr; 0 for --help).
int ParseOptions(int argc, char** argv, RunOptions& out);

// The state dump: scene, frame, clocks, prefs and every registered class's statics.
nlohmann::json StateDump(const Engine& engine);

// Runs the game; returns the process exit code.
int Run(const RunOptions& options);

}  // namespace cl
