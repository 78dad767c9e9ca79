/*
 * Turns the command line into RunOptions and carries out one run of the game from them.
 * ParseOptions validates the text; Run then opens the log, the engine, the preference store and,
 * unless headless, a window from the installed frontend factory. Its loop passes each frame
 * through window events, scripted input, the autoplayer and the engine step, in that order, and
 * afterwards the outputs are written and closed. ParseOptions has to come first, because the
 * preferences are converted a second time later without any checks.
 */
#include "platform/automation/Runner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "platform/ads/HouseAds.h"
#include "platform/automation/AutoInput.h"
#include "platform/automation/Script.h"
#include "platform/render/ScaleGovernor.h"
#include "platform/net/Browser.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace cl {

namespace {
FrontendFactory& Factory() {
    static FrontendFactory f;
    return f;
}

// Splits at the first '=', so the value may hold more of them: "a=b=c" gives "a" and "b=c". An
// empty value is accepted, an empty key is not.
bool SplitPref(const std::string& kv, std::string& key, std::string& value) {
    const size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = kv.substr(0, eq);
    value = kv.substr(eq + 1);
    return true;
}

// Returns the exit code for a bad option, so that callers can report and return in one statement.
int BadOption(const std::string& msg) {
    std::cerr << "coverline: " << msg << "\n";
    return 2;
}

// A whole number in plain decimal digits (no sign, no base prefix: "010" is ten).
template <typename T>
bool ParseDecimal(const std::string& text, T& out) {
    // from_chars would accept a minus sign for a signed type, so the digits are checked first. A
    // number too large for T comes back as an error, not wrapped.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    return ec == std::errc() && end == text.data() + text.size();
}

// SIGTERM and SIGINT end the run after the frame under way, so that the dump,
// the screenshot and the store are written as on a normal end; a second one
// ends the process at once (the handler resets itself).
volatile std::sig_atomic_t stopSignal = 0;

// Does nothing but store the number, which is about all a signal handler may do. Signal numbers
// are not zero, so the value serves both as the stop flag and as the source of the exit code.
void OnStopSignal(int signal) { stopSignal = signal; }

class StopSignals {
public:
    StopSignals() {
        // Cleared before the handlers go in, so that a signal from an earlier Run does not end
        // this one.
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND brings back the default action for the signal that arrived, and for that
        // one alone: a SIGTERM after a SIGINT is still just recorded. SA_RESTART lets interrupted
        // system calls carry on instead of failing with EINTR.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
    }
    // Puts back the handlers that were in place before, so the process behaves as it did once Run
    // has returned.
    ~StopSignals() {
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[2] = {SIGTERM, SIGINT};
    struct sigaction previous[2] {};
};

// A steady clock is not moved by changes to the system time. Its origin is arbitrary, so only
// differences mean anything.
double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SetFrontendFactory(FrontendFactory f) { Factory() = std::move(f); }

std::string DefaultDataDir() {
    // A variable that is set but empty counts as not set. Without either one the folder is
    // relative to the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/coverline";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/coverline";
    return ".coverline";
}

// Returns -1 when the run should go ahead; any other value is the exit code to leave with: 0 after
// the help text, 2 for a bad option. The parser writes straight into o, so o may be partly filled
// when an error is returned.
int ParseOptions(int argc, char** argv, RunOptions& o) {
    CLI::App app{"Coverline: a cover shooter for touch screens"};
    // Taken as text so that the checks further down decide what is valid and how the message
    // reads.
    std::string framesText, seedText;
    std::string screen, platform, renderScale;
    app.add_flag("--headless", o.headless, "No window and no audio device; each frame is exactly 1/60 s");
    app.add_option("--frames", framesText, "Stop after N frames (headless default 600)")->type_name("N");
    app.add_option("--seed", seedText, "Seed of all randomness, a whole number in decimal")->type_name("N");
    app.add_option("--data-dir", o.dataDir, "Folder of the preference store and the game's files");
    // Without allow_extra_args(false) a list option would also swallow the arguments that follow
    // it; this way each --pref-int takes exactly one K=V and is repeated for more.
    app.add_option("--pref-int", o.prefInts, "K=V written to the store before the first frame")->allow_extra_args(false);
    app.add_option("--pref-float", o.prefFloats, "K=V written to the store before the first frame")->allow_extra_args(false);
    app.add_option("--pref-string", o.prefStrings, "K=V written to the store before the first frame")->allow_extra_args(false);
    app.add_option("--scene", o.scene, "Scene loaded after the first frame");
    app.add_option("--screen", screen, "Screen size WxH (default 1280x720)");
    app.add_option("--platform", platform, "android, ios or other");
    app.add_option("--input", o.inputFile, "Scripted input: JSON lines");
    app.add_option("--dump-state", o.dumpStateFile, "Write the state as JSON at exit");
    app.add_option("--log", o.logFile, "Also write every log line to this file");
    app.add_option("--screenshot", o.screenshotFile, "PNG of the last frame (window only)");
    app.add_option("--frame-stats", o.frameStatsFile, "One line per frame: work and whole time in ms");
    app.add_flag("--fullscreen", o.fullScreen, "Open the window full screen");
    app.add_option("--promo-server", o.promoServer, "Address of the promotion server, http://HOST:PORT");
    app.add_flag("--verbose", o.verbose, "Print every log line on the terminal in a window run too");
    // -1 stands for "not given", a value the range checks keep the user from entering. The fields
    // in o are then left unset, and Run keeps the advert module's own settings.
    double adFill = -1, adLatency = -1;
    app.add_option("--ad-fill", adFill, "Share of advert loads that get an advert, 0 to 1")->check(CLI::Range(0.0, 1.0));
    app.add_option("--ad-latency", adLatency, "Seconds an advert load takes")->check(CLI::Range(0.0, 3600.0));
    app.add_option("--render-scale", renderScale, "Resolution of the 3D layer, 0.25 to 1, or auto (default)");
    app.add_flag("--autoplay", o.autoplay, "The autoplayer plays through the touch and key input");
    app.add_option("--autoplay-skill", o.autoplaySkill, "The autoplayer's profile: casual or skilled (default)");
    app.add_option("--autoplay-results", o.autoplayResults,
                   "End the run once the autoplayer has seen N levels end, won or lost (default 0: never)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--attract-after", o.attractAfter,
                   "Window run: seconds without input on the main menu before the autoplayer starts (default 30; 0: never)")
        ->check(CLI::Range(0.0, 86400.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app.exit(e);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string msg = e.what();
        // Keeps the error on one line of the terminal.
        for (char& c : msg)
            if (c == '\n') c = ' ';
        return BadOption(msg);
    }
    if (app.count("--frames")) {
        long frames = 0;
        if (!ParseDecimal(framesText, frames)) {
            // Digits alone that still fail to parse can only be too large, so the upper limit is
            // mentioned in that case and not for other mistakes.
            const bool tooBig = !framesText.empty() && framesText.find_first_not_of("0123456789") == std::string::npos;
            return BadOption("--frames wants a whole number from 0" + (tooBig ? " to " + std::to_string(LONG_MAX) : "") +
                             " (got \"" + framesText + "\")");
        }
        o.frames = frames;
    }
    if (app.count("--seed") && !ParseDecimal(seedText, o.seed))
        return BadOption("--seed wants a whole number from 0 to " + std::to_string(UINT64_MAX) +
                         " in decimal digits (got \"" + seedText + "\")");
    // NaN passes any range check; it is not a share or a time.
    if (app.count("--ad-fill") && std::isnan(adFill)) return BadOption("--ad-fill wants a number from 0 to 1 (got nan)");
    if (app.count("--ad-latency") && std::isnan(adLatency))
        return BadOption("--ad-latency wants a number of seconds from 0 to 3600 (got nan)");
    if (app.count("--data-dir") && o.dataDir.empty()) return BadOption("--data-dir wants a folder (got an empty value)");
    if (adFill >= 0) o.adFill = adFill;
    if (adLatency >= 0) o.adLatency = adLatency;
    if (!screen.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The count has to be exactly 3. "1280x" stops at 2, and "1280x720p" gives 4 because extra
        // catches what trails the height.
        if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
            h < 16 || w > 16384 || h > 16384)
            return BadOption("--screen wants WxH, for example 1280x720 (got \"" + screen + "\")");
        o.screenWidth = w;
        o.screenHeight = h;
    }
    if (!renderScale.empty() && renderScale != "auto") {
        char* end = nullptr;
        const float s = std::strtof(renderScale.c_str(), &end);
        // The negated comparison refuses NaN as well as zero and negative numbers. A finite
        // positive value outside the range is not an error: it is clamped below, with a notice.
        if (*end || !(s > 0) || !std::isfinite(s))
            return BadOption("--render-scale wants a number from 0.25 to 1, or auto (got \"" + renderScale + "\")");
        o.renderScale = render::ClampRenderScale(s);
        if (o.renderScale != s)
            std::cerr << "coverline: --render-scale " << renderScale << " is out of range; using " << o.renderScale << "\n";
    }
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    if (!o.promoServer.empty() && o.promoServer.rfind("http://", 0) != 0 && o.promoServer.rfind("https://", 0) != 0)
        return BadOption("--promo-server wants an http:// or https:// address (got \"" + o.promoServer + "\")");
    if (!platform.empty() && !Input::ParsePlatform(platform, o.platform))
        return BadOption("--platform wants android, ios or other (got \"" + platform + "\")");
    // All three lists are checked for their form first, which is why the loops below can ignore
    // the result of SplitPref.
    std::string k, v;
    for (auto* list : {&o.prefInts, &o.prefFloats, &o.prefStrings})
        for (auto& kv : *list)
            if (!SplitPref(kv, k, v)) return BadOption("preference \"" + kv + "\" is not K=V");
    for (auto& kv : o.prefInts) {
        SplitPref(kv, k, v);
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would be
        // taken for a new one. The INT32 limits are needed besides, as long may be wider:
        // 3000000000 fits in 64 bits but not in the store's int.
        errno = 0;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX)
            return BadOption("--pref-int " + kv + ": not a whole number");
    }
    for (auto& kv : o.prefFloats) {
        SplitPref(kv, k, v);
        char* end = nullptr;
        // Only the end pointer matters here; ApplyPrefs does the conversion that counts. An empty
        // value has to be caught separately, because *end is already the terminator there.
        std::strtof(v.c_str(), &end);
        if (v.empty() || *end) return BadOption("--pref-float " + kv + ": not a number");
    }
    return -1;
}

// Leaves out error checks because ParseOptions has made them; options filled in by other means
// need the same checks first. Within a list the order of the command line is kept, so the last of
// two equal keys is written last.
static void ApplyPrefs(const RunOptions& o) {
    std::string k, v;
    for (auto& kv : o.prefInts)
        if (SplitPref(kv, k, v)) Prefs::SetInt(k, static_cast<int>(std::strtol(v.c_str(), nullptr, 10)));
    for (auto& kv : o.prefFloats)
        if (SplitPref(kv, k, v)) Prefs::SetFloat(k, std::strtof(v.c_str(), nullptr));
    for (auto& kv : o.prefStrings)
        if (SplitPref(kv, k, v)) Prefs::SetString(k, v);
}

nlohmann::json StateDump(const Engine& engine) {
    nlohmann::json d = nlohmann::json::object();
    d["scene"] = engine.ActiveSceneName();
    d["buildIndex"] = engine.ActiveSceneIndex();
    d["frame"] = Time::frameCount;
    d["time"] = Time::time;
    d["realTime"] = Time::realtimeSinceStartup;
    d["timeScale"] = Time::timeScale;
    d["prefs"] = Prefs::Dump();
    // Merged last: an entry that shares its name with one of the fields above replaces it.
    d.update(StaticState::DumpAll());
    return d;
}

namespace {
// The dump as text. Keys and strings that are not valid UTF-8 (a preference
// set from outside, say) are written with U+FFFD in place of the bad bytes.
std::string DumpText(const Engine& engine) {
    return StateDump(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // Flushing here brings out errors such as a full disk while errno still belongs to the write.
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // Saved because fclose may overwrite errno. The error text then comes from whichever step
    // failed first.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (wrote && closed) return true;
    error = std::strerror(wrote ? errno : writeErrno);
    return false;
}
}  // namespace

// Returns 0 on success, 1 when an output cannot be written or the window reports a fatal error,
// and 2 for a bad option. After a stop signal it is 128 plus the signal number, whatever else
// happened: 130 for SIGINT, 143 for SIGTERM. The checks that give 2 come before any log, store or
// engine is opened, so a refused run leaves no files behind.
int Run(const RunOptions& o) {
    Script script;
    if (!o.inputFile.empty()) {
        std::string err;
        if (!script.Load(o.inputFile, err)) return BadOption(err);
    }
    if (!o.scene.empty() && Scenes::IndexOf(o.scene) < 0) return BadOption("unknown scene \"" + o.scene + "\"");
    if (Scenes::Count() == 0) return BadOption("no scenes are registered");
    if (o.autoplay && !AutoInputKnowsSkill(o.autoplaySkill))
        return BadOption("--autoplay-skill wants casual or skilled (got \"" + o.autoplaySkill + "\")");

    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    // A window run keeps the game's lines in the log, off the terminal, unless
    // asked; without --log that log is "coverline.log" in the data folder.
    std::string logPath = o.logFile;
    if (logPath.empty() && !o.headless && !o.verbose) {
        std::error_code ec;
        // A failure here is ignored on purpose: the default log is a convenience, and if it cannot
        // be opened the run goes on without it. Only a file named with --log is worth ending the
        // run for.
        std::filesystem::create_directories(dataDir, ec);
        logPath = (std::filesystem::path(dataDir) / "coverline.log").string();
    }
    std::ofstream logFile;
    int logSink = 0;
    bool logFailed = false;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::out | std::ios::trunc);
        // An output that cannot be written is an error of the run (1), not a bad option (2).
        if (!logFile && !o.logFile.empty()) {
            std::cerr << "coverline: cannot write the log file \"" << o.logFile << "\"\n";
            return 1;
        }
    }
    if (logFile.is_open()) {
        // The sink holds references to logFile and logFailed, so it has to be removed on every way
        // out of Run before they go out of scope. Each line is flushed, which keeps the log
        // complete up to a crash and shows a failed write at once; after the first failure nothing
        // more is written, and the end of Run reports it.
        logSink = Log::AddSink([&logFile, &logFailed](const std::string& line) {
            if (logFailed) return;
            logFile << line << '\n' << std::flush;
            logFailed = !logFile;
        });
    }
    // Every later return has to put this back, since the flag is global and outlives the run.
    const bool savedEcho = Log::echoToStdout;
    if (!o.headless && !o.verbose) Log::echoToStdout = false;
    std::ofstream stats;
    const bool wantStats = !o.frameStatsFile.empty();
    if (wantStats) {
        stats.open(o.frameStatsFile, std::ios::out | std::ios::trunc);
        if (!stats) {
            std::cerr << "coverline: cannot write the frame statistics file \"" << o.frameStatsFile << "\"\n";
            if (logSink) Log::RemoveSink(logSink);
            Log::echoToStdout = savedEcho;
            return 1;
        }
    }

    int exitCode = 0;
    if (!o.promoServer.empty()) Settings::Set("promoServer", o.promoServer);
    // Lives outside the engine's block, so a signal that comes while the files are being closed is
    // still recorded and decides the exit code.
    StopSignals stopSignals;
    {
        // The block ends the engine's life before Prefs::Close below, so the store is still open
        // while the engine is torn down.
        Engine engine;
        Screen::width = o.screenWidth;
        Screen::height = o.screenHeight;
        Screen::fullScreen = o.fullScreen;
        Input::platform = o.platform;
        // The same seed goes to the random numbers, the adverts and the autoplayer, and all of it
        // is set before Boot so that the first scene already draws from it.
        Random::Seed(o.seed);
        auto& adverts = engine.Module<ads::HouseAds>().settings;
        adverts.seed = o.seed;
        if (o.adFill) adverts.fill = *o.adFill;
        if (o.adLatency) adverts.latency = *o.adLatency;

        // The store has to be open before the command line's preferences go in, and both come
        // before Boot so that the first scene reads them.
        Prefs::Open(dataDir);
        ApplyPrefs(o);

        std::unique_ptr<Frontend> frontend;
        if (!o.headless) {
            if (Factory()) frontend = Factory()();
            // Two kinds of failure: a fatal error ends the run with 1, while a window that simply
            // cannot be opened turns it into a headless run. No factory at all counts as the
            // second kind.
            if (!frontend || !frontend->Open(o)) {
                const std::string fatal = frontend ? frontend->FatalError() : std::string();
                if (!fatal.empty()) {
                    std::cerr << "coverline: " << fatal << "\n";
                    frontend.reset();
                    Prefs::Close();
                    if (logSink) Log::RemoveSink(logSink);
                    Log::echoToStdout = savedEcho;
                    return 1;
                }
                // Restored before the warning so that it, and the lines of the headless run that
                // follows, reach the terminal.
                Log::echoToStdout = savedEcho;
                Log::Warn("No window could be opened; running headless");
                frontend.reset();
            } else {
                frontend->Attach(engine);
            }
        }
        // From here on this is what counts, not o.headless, because a run that asked for a window
        // may have fallen back to none.
        const bool windowed = frontend != nullptr;
        if (wantStats) stats << "# " << (windowed ? frontend->StatsHeader() : std::string("headless: nothing drawn")) << '\n';
        Browser::useDesktop = windowed;
        // -1 means no limit. The 600 frames of a run without a window are 10 s of game time at
        // 1/60 s each.
        const long frames = o.frames ? *o.frames : (windowed ? -1 : 600);

        // The autoplayer: from the start with --autoplay; in a window also as
        // the attract mode after a while without input on the main menu. Any
        // touch, click or key of a person hands control back.
        const AutoInputOptions autoOptions{AutoInputKnowsSkill(o.autoplaySkill) ? o.autoplaySkill : "skilled", o.seed};
        // The options fall back to "skilled" for a profile the factory does not know. With
        // --autoplay such a name has been refused above, so this matters for the attract mode
        // only.
        std::unique_ptr<AutoInput> autoplayer = o.autoplay ? MakeAutoInput(autoOptions) : nullptr;
        double idleSince = windowed ? frontend->Now() : 0.0;

        engine.Boot(0);
        double last = windowed ? frontend->Now() : 0.0;
        long framesRun = 0;
        // The signal is looked at between frames, never within one. With --frames 0 the body does
        // not run, and the outputs show the state right after Boot.
        for (long frame = 0; (frames < 0 || frame < frames) && !stopSignal; ++frame) {
            const double start = windowed ? frontend->Now() : MonotonicSeconds();
            // Taken just before PumpEvents, so that a higher count afterwards means a press from
            // the window. The script and the autoplayer queue theirs later in the frame and are
            // not mistaken for a person.
            const int queuedBefore = Input::PendingPresses();
            if (windowed && !frontend->PumpEvents()) break;
            if (windowed) {
                if (Input::PendingPresses() > queuedBefore) {
                    idleSince = start;
                    if (autoplayer) {
                        // Release comes first: dropping the autoplayer alone would leave its
                        // touches and keys held down. The idle time starts again from this press,
                        // so the attract mode can return later.
                        autoplayer->Release();
                        autoplayer.reset();
                        Log::Write("autoplay: handed back");
                    }
                } else if (!autoplayer && o.attractAfter > 0 && start - idleSince >= o.attractAfter &&
                           engine.ActiveSceneName() == "FirstScene") {
                    // Without a factory this stays null, and the run simply goes on without an
                    // autoplayer.
                    autoplayer = MakeAutoInput(autoOptions);
                    if (autoplayer) Log::Write("autoplay: attract mode");
                }
            }
            // Both queue their input before Step, so it takes effect in this same frame.
            script.Apply(frame, engine);
            if (autoplayer) autoplayer->Frame(frame, engine);
            double dt = 1.0 / 60.0;
            if (windowed) {
                // Caps the step after a stall: if the window hangs for 2 s, the game moves on by
                // 0.1 s. The first frame has no real predecessor to measure from and gets 1/60 s.
                dt = std::clamp(start - last, 0.0, 0.1);
                if (frame == 0) dt = 1.0 / 60.0;
                last = start;
            }
            engine.Step(dt);
            Prefs::WritePending();
            if (autoplayer && o.autoplayResults > 0 && autoplayer->Results() >= o.autoplayResults) {
                // The break skips the assignment at the end of the loop, so this frame is counted
                // here.
                framesRun = frame + 1;
                break;
            }
            // Comes after the first step, so the boot scene has run for one frame. Applying the
            // load at once means the switch does not wait for the next step.
            if (frame == 0 && !o.scene.empty()) {
                engine.LoadScene(o.scene);
                engine.ApplyPendingLoad();
            }
            // Measured before Present, so the first figure is the work alone and the second
            // includes showing the frame. Without a window nothing is presented and the two are
            // almost equal.
            const double worked = (windowed ? frontend->Now() : MonotonicSeconds()) - start;
            if (windowed) frontend->Present();
            const double whole = (windowed ? frontend->Now() : MonotonicSeconds()) - start;
            if (wantStats && stats) {
                char line[64];
                std::snprintf(line, sizeof line, "%.3f %.3f\n", worked * 1000.0, whole * 1000.0);
                stats << line;
            }
            framesRun = frame + 1;
        }
        // After a signal the unreached script lines are not reported, since the run was cut short
        // and may not have had the chance to get to them.
        if (stopSignal)
            Log::Write(std::string("Stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
                       std::to_string(framesRun) + (framesRun == 1 ? " frame" : " frames"));
        else
            script.ReportUnreached(framesRun);
        // Has to come before the window is closed. A failed screenshot is only a warning, while a
        // failed state dump below makes the exit code 1.
        if (windowed && !o.screenshotFile.empty() && !frontend->SaveScreenshot(o.screenshotFile)) {
            Log::Warn("Screenshot could not be written to " + o.screenshotFile);
        }
        if (!o.dumpStateFile.empty()) {
            std::string error, text;
            // Invalid text is replaced by DumpText, but putting the state together can still
            // throw. In that case WriteWhole is not called, and an existing dump file is left as
            // it was.
            try {
                text = DumpText(engine);
            } catch (const std::exception& e) {
                error = std::string("the state could not be put into JSON (") + e.what() + ")";
            }
            if (!error.empty() || !WriteWhole(o.dumpStateFile, text, error)) {
                std::cerr << "coverline: cannot write the state dump \"" << o.dumpStateFile << "\": " << error << "\n";
                exitCode = 1;
            }
        }
        // Closed while the engine still exists. The frontend is declared after the engine it was
        // attached to, so it is also destroyed before it.
        if (frontend) frontend->Close();
    }
    Prefs::Close();
    if (wantStats) {
        // Closing flushes what is still buffered, so a full disk may show up only now. The fail
        // state also sticks from earlier writes, so one test covers the whole file.
        stats.close();
        if (stats.fail()) {
            std::cerr << "coverline: cannot write the frame statistics file \"" << o.frameStatsFile << "\"\n";
            exitCode = 1;
        }
    }
    // Removed before the file is closed, as the sink would otherwise go on writing to it.
    if (logSink) Log::RemoveSink(logSink);
    if (logSink && !logFailed) {
        logFile.close();
        logFailed = logFile.fail();
    }
    if (logFailed) {
        std::cerr << "coverline: cannot write the log file \"" << logPath << "\": some lines are missing\n";
        exitCode = 1;
    }
    Log::echoToStdout = savedEcho;
    // The flush pushes out the last buffered text, and ferror remembers failures from before it.
    // An exit code already set is kept, and no second message is printed.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && exitCode == 0) {
        std::cerr << "coverline: cannot write to standard output\n";
        exitCode = 1;
    }
    // Stopped by a signal: the code a shell shows for it, once everything is written.
    if (stopSignal) return 128 + stopSignal;
    return exitCode;
}

}  // namespace cl
