// Runs the built game binary as outside tests do: options, dumps and logs, and
// bad input or a hostile environment (endless or odd input files, text that is
// not UTF-8, outputs that cannot be written, no display, a kill while the log
// goes to a pipe, control bytes in names).
#include "support/GameRun.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace cl::test {
namespace {

// Runs the binary with args, without a shell, and with the given variables
// removed from its environment; the code is -2 when it did not finish in time.
RunResult Spawn(const std::vector<std::string>& args, double timeoutSeconds = 60,
             const std::vector<std::string>& unsetEnv = {}) {
    // The child writes into out[1] and the parent reads from out[0]. Each side closes the end it
    // does not use.
    int out[2];
    RunResult r;
    if (pipe(out) != 0) return r;
    // Empties the stdio buffers first, so the child does not start with a copy of text this
    // process has still to print.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard output and standard error share one pipe, so r.out holds both in the order
        // written, and the tests that count its lines count both streams.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        // This runs in the child, so the variables stay set for the test process and for later
        // runs.
        for (const auto& name : unsetEnv) unsetenv(name.c_str());
        // argv[0] is the binary's path and a null pointer ends the list, as execv requires. The
        // pointers lead into args, which the child has as its own copy after the fork. An empty
        // argument is passed on as an empty argument.
        std::vector<char*> argv{const_cast<char*>(COVERLINE_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(COVERLINE_BINARY, argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers copied
        // from the test process, and 127 matches none of the codes the tests expect.
        _exit(127);
    }
    // The parent must drop its write end: while any copy is open, read never reports the end of
    // the output, and the loop would run on to the deadline.
    close(out[1]);
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        // The time left is cut to whole milliseconds, so with 0.9 ms to go it is 0 and the run
        // counts as timed out.
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count());
        if (left <= 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // Zero means the time is up and a negative value means an error, such as an interrupting
        // signal. Both go back to the top, where the time left is worked out again.
        if (poll(&p, 1, left) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        // A read of 0 is the usual way out: the last holder of the write end has closed it, mostly
        // by exiting.
        if (n <= 0) break;
        r.out.append(buf, static_cast<size_t>(n));
        // The limit is 16 MiB. A run stopped here was killed by a signal without timedOut being
        // set, so its code is -1, not -2.
        if (r.out.size() > (1u << 24)) {  // a runaway writer
            kill(pid, SIGKILL);
            break;
        }
    }
    // Closed before the wait, so a child with more to write meets a broken pipe and does not block
    // on a full one.
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The timeout is asked about first, because the SIGKILL it sent would otherwise show as -1,
    // the code for any death by signal. A normal exit gives the program's own code.
    r.code = timedOut ? -2 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Adds nothing to GameRunTest but a suite name for the tests below.
class RunnerTest : public GameRunTest {};

TEST_F(RunnerTest, BadOptionsExitWithTwoAndOneLine) {
    std::ofstream(dir + "/bad.jsonl") << "{\"frame\": 0, \"tap\": {\"x\": 1, \"y\": 1}}\n\n{oops\n";
    struct Case { std::string args; std::string says; };
    // Each case pairs options with a part of the message they must cause. The twenty nines do not
    // fit a signed 64-bit number. A nan is neither below the lower bound nor above the upper one,
    // so a plain test for values outside the range would let it through.
    const Case cases[] = {
        {"--headless --bogus", "--bogus"},
        {"--headless --frames -3", "--frames"},
        {"--headless --screen 12by9", "--screen"},
        {"--headless --platform windows", "--platform"},
        {"--headless --pref-int level", "is not K=V"},
        {"--headless --pref-int level=two", "not a whole number"},
        {"--headless --scene NoSuchScene", "unknown scene"},
        {"--headless --input " + dir + "/missing.jsonl", "cannot read"},
        {"--headless --input " + dir + "/bad.jsonl", "input line 3 is not valid JSON"},
        {"--headless --frames -1", "--frames wants a whole number from 0 (got \"-1\")"},
        {"--headless --frames 0x10", "--frames wants a whole number from 0 (got \"0x10\")"},
        {"--headless --frames 99999999999999999999", "--frames wants a whole number from 0 to 9223372036854775807"},
        {"--headless --seed 0x10", "--seed wants a whole number from 0 to 18446744073709551615 in decimal digits"},
        {"--headless --seed -1", "--seed wants a whole number"},
        {"--headless --ad-fill nan", "--ad-fill wants a number from 0 to 1 (got nan)"},
        {"--headless --ad-latency nan", "--ad-latency wants a number of seconds from 0 to 3600 (got nan)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunBinary(c.args + " --data-dir " + dir);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        // Exactly one newline: the message stands alone, with no usage text or game log around it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << "\n" << r.out;
    }
}

TEST_F(RunnerTest, DumpHasClocksPrefsAndScene) {
    // In a headless run each frame counts as 1/60 second, so 120 frames must give 120 / 60 = 2.0
    // seconds on both clocks, however fast the machine gets through them.
    RunResult r = RunBinary("--headless --frames 120 --data-dir " + dir + " --pref-int selectedLevel=3 --pref-float TouchpadValue=1.5" +
                       " --pref-string name=x --dump-state " + dir + "/d.json");
    ASSERT_EQ(r.code, 0) << r.out;
    auto d = nlohmann::json::parse(ReadWholeFile(dir + "/d.json"));
    EXPECT_EQ(d["frame"], 120);
    EXPECT_NEAR(d["time"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(d["realTime"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["buildIndex"].get<int>() >= 0, true);
    EXPECT_TRUE(d["scene"].is_string());
    EXPECT_EQ(d["prefs"]["selectedLevel"], 3);
    // Read back as a float. 1.5 has an exact binary form, so storing and dumping it loses nothing.
    EXPECT_FLOAT_EQ(d["prefs"]["TouchpadValue"].get<float>(), 1.5f);
    EXPECT_EQ(d["prefs"]["name"], "x");
}

TEST_F(RunnerTest, UndoableActionsAreLoggedAndTheRunGoesOn) {
    // Each line fails for its own reason: a node that does not exist, an action that is not known,
    // a button number with no button, and no frame at all. None of them may change the exit code,
    // and the log counts lines from 1.
    std::ofstream(dir + "/in.jsonl") << "{\"frame\": 2, \"tap_node\": \"nobody\"}\n"
                                     << "{\"frame\": 3, \"dance\": true}\n"
                                     << "{\"frame\": 4, \"tap_button\": 99}\n"
                                     << "{\"tap\": {\"x\": 1, \"y\": 1}}\n";
    RunResult r = RunBinary("--headless --frames 10 --data-dir " + dir + " --input " + dir + "/in.jsonl");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("automation: line 1: no active node \"nobody\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 2: no known action"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 3: no active button 99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 4: no whole-number \"frame\""), std::string::npos) << r.out;
}

TEST_F(RunnerTest, EveryPartOfALineThatIsNotDoneIsLogged) {
    struct Case { std::string line; std::string says; };
    // Each case is a whole input file for a run of 5 frames, numbered 0 to 4. 4294967297 is 2^32 +
    // 1 and would turn into button 1 if cut to 32 bits; -4294967296 would turn into button 0. The
    // frame 18446744073709551615 is too large for a signed 64-bit number and is reported as the
    // largest one, not wrapped round to -1.
    const Case cases[] = {
        {R"({"frame": 1, "key": {"name": "Space", "down": true}})", "no key \"Space\" (keys: Jump, Cancel, Fire1)"},
        {R"({"frame": 1, "axis": {"name": "Sideways", "value": 1}})",
         "no axis \"Sideways\" (axes: Horizontal, Vertical)"},
        {R"({"frame": 1, "tap": {"x": 1, "y": 1}, "key": {"name": "Jump", "down": true}})",
         "one action a line: \"key\" not done (\"tap\" was)"},
        {R"({"frame": 1, "tap_button": 4294967297})", "tap_button 4294967297 is not a button number (out of range)"},
        {R"({"frame": 1, "tap_button": -4294967296})", "tap_button -4294967296 is not a button number (out of range)"},
        {R"({"frame": -1, "tap": {"x": 1, "y": 1}})", "\"frame\" -1 is before the first frame (0); not done"},
        {R"({"frame": 10, "tap": {"x": 1, "y": 1}})", "frame 10 comes after the run's last frame (4); not done"},
        {R"({"frame": 18446744073709551615, "tap": {"x": 1, "y": 1}})",
         "frame 9223372036854775807 comes after the run's last frame (4); not done"},
    };
    for (const Case& c : cases) {
        // The cases share one file, each overwriting the last. The temporary stream closes at the
        // end of this statement, so the file is complete before the game opens it.
        std::ofstream(dir + "/in.jsonl", std::ios::trunc) << c.line << "\n";
        const RunResult r = Spawn({"--headless", "--frames", "5", "--data-dir", dir, "--input", dir + "/in.jsonl"});
        EXPECT_EQ(r.code, 0) << c.line << "\n" << r.out;
        // The newline at the end makes the text match up to the end of its log line, so an ending
        // that says more fails too.
        EXPECT_TRUE(Has(r.out, "automation: line 1: " + c.says + "\n")) << c.line << "\n" << r.out;
        // Counts every "automation:" in the output, starting each search one character past the
        // last hit. There must be one: a part that is not done is neither passed over in silence
        // nor reported twice.
        size_t lines = 0;
        for (size_t at = r.out.find("automation:"); at != std::string::npos; at = r.out.find("automation:", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << c.line << "\n" << r.out;
    }
}

// SIGTERM or SIGINT ends the run after the frame under way, with the dump, the
// screenshot and the store written, and the code a shell shows for the signal.
TEST_F(RunnerTest, ASignalEndsTheRunWithItsOutputsWritten) {
    const char* display = std::getenv("DISPLAY");
    struct Case { bool windowed; int signal; };
    for (const Case c : {Case{false, SIGTERM}, Case{false, SIGINT}, Case{true, SIGTERM}, Case{true, SIGINT}}) {
        // The window cases need an X display and are left out without one; the headless cases
        // still run.
        if (c.windowed && (!display || !*display)) continue;
        SCOPED_TRACE(std::string(c.windowed ? "window " : "headless ") + strsignal(c.signal));
        const std::string sub = dir + "/run" + std::to_string(c.signal) + (c.windowed ? "w" : "h");
        // Each case has a fresh folder, named for the signal number and the mode, such as run15h
        // for SIGTERM without a window. mkdir fails on a folder that exists, so no case can pass
        // on another's files.
        ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
        // With so many frames it is the signal that ends the run, not the frame count.
        std::vector<std::string> args = {"--frames", "100000000", "--data-dir", sub, "--dump-state", sub + "/d.json",
                                         "--log", sub + "/log.txt", "--pref-int", "selectedLevel=7"};
        if (c.windowed) args.insert(args.end(), {"--screen", "320x200", "--screenshot", sub + "/shot.png"});
        else args.push_back("--headless");
        // Built before the fork from pointers into args, so args must not change from here on.
        std::vector<char*> argv{const_cast<char*>(COVERLINE_BINARY)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // Nobody reads this child's output, so it is thrown away. The test follows the log
            // file instead.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execv(COVERLINE_BINARY, argv.data());
            _exit(127);
        }
        // Wait until the game runs its frames, then stop it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The word shows in the log once the game's own code has run. The file is looked at every
        // 20 ms, and the deadline keeps a game that never starts from holding the test forever.
        while (!Has(ReadWholeFile(sub + "/log.txt"), "selectedLanguage") && std::chrono::steady_clock::now() < until)
            usleep(20000);
        // Leaves time for frames to pass after that log line, since the dump must show a frame
        // number above 0.
        usleep(200000);
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // The game has to catch the signal and exit by itself. Dying of the signal would fail
        // here, before any output is looked at.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        // SIGTERM is 15 and gives 143; SIGINT is 2 and gives 130.
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        // With exceptions turned off, a missing end or other broken JSON gives a discarded value,
        // which the next line turns into a plain test failure.
        const auto d = nlohmann::json::parse(ReadWholeFile(sub + "/d.json"), nullptr, false);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_GT(d["frame"].get<long>(), 0);
        EXPECT_EQ(d["prefs"]["selectedLevel"], 7);
        EXPECT_TRUE(Has(ReadWholeFile(sub + "/log.txt"), std::string("Stopped by ") +
                                                             (c.signal == SIGINT ? "SIGINT" : "SIGTERM") + " after "));
        // A PNG file begins with one byte that is not text, followed by the letters PNG, so the
        // check starts at index 1.
        if (c.windowed) { EXPECT_EQ(ReadWholeFile(sub + "/shot.png").substr(1, 3), "PNG"); }
    }
}

TEST_F(RunnerTest, SameSeedSameLogAndDump) {
    // Input is part of what must repeat, so the runs get a tap and a touch as well as the seed.
    std::ofstream(dir + "/in.jsonl") << "{\"frame\": 1, \"tap\": {\"x\": 640, \"y\": 360}}\n"
                                     << "{\"frame\": 5, \"touch\": {\"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 10}}\n";
    std::string outs[2], dumps[2];
    for (int i = 0; i < 2; ++i) {
        // A data folder for each run: with a shared one the second run would start from what the
        // first had stored.
        const std::string sub = dir + "/run" + std::to_string(i);
        RunResult r = RunBinary("--headless --frames 300 --seed 42 --data-dir " + sub + " --input " + dir + "/in.jsonl --log " + sub +
                           ".log --dump-state " + sub + ".json");
        ASSERT_EQ(r.code, 0) << r.out;
        outs[i] = ReadWholeFile(sub + ".log");
        dumps[i] = ReadWholeFile(sub + ".json");
        EXPECT_EQ(outs[i], r.out);  // --log gets exactly what standard output got
    }
    // Two empty dumps would also be equal, so this rules out a pass with nothing to compare.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(RunnerTest, InputThatCannotBeReadAsLinesIsABadOption) {
    const std::string fifo = dir + "/fifo";
    // Nothing ever writes to this pipe, and a plain open for reading would wait for a writer. A
    // game that tried it would hit the 30-second limit below and give -2 in place of 2.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir + "/long.jsonl") << "{\"frame\": 1, \"tap\": {\"x\": 1, \"y\": 1}}\n"
                                       << std::string(3 << 20, ' ') << "\n";
    struct Case { std::vector<std::string> args; std::string says; };
    const Case cases[] = {
        {{"--input", "/dev/zero"}, "input line 1 is longer than"},
        {{"--input", dir + "/long.jsonl"}, "input line 2 is longer than"},
        {{"--input", fifo}, "is a pipe"},
        {{"--input", dir}, "is a folder"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        // The case that tests --data-dir brings its own, empty value. The others get a usable
        // folder, so that the input file is their only fault.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", dir + "/data"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Spawn(args, 30);
        // Only the first 500 characters are shown on failure, since Spawn can collect megabytes
        // from a run that goes wrong.
        EXPECT_EQ(r.code, 2) << c.args[1] << "\n" << r.out.substr(0, 500);
        EXPECT_TRUE(Has(r.out, c.says)) << c.args[1] << "\n" << r.out.substr(0, 500);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args[1] << "\n" << r.out.substr(0, 500);
    }
}

TEST_F(RunnerTest, TextThatIsNotUtf8IsDumpedWithItsBadBytesReplaced) {
    const std::string data = dir + "/data";
    // The three bytes of the replacement character in UTF-8. Each bad byte below becomes one of
    // them: 0xff never occurs in UTF-8, while 0xe9 and 0xc3 open a longer sequence that is then
    // not continued.
    const std::string replaced = "\xef\xbf\xbd";  // U+FFFD
    // The bad text stays in the store, so every later dump of the folder meets it too.
    const std::vector<std::vector<std::string>> runs = {
        {"--pref-string", "bad\xff" "key=ok", "--pref-string", "name=caf\xe9", "--pref-int", "level\xc3=3"},
        {},
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data, "--dump-state",
                                         dir + "/d.json"};
        args.insert(args.end(), runs[i].begin(), runs[i].end());
        const RunResult r = Spawn(args);
        ASSERT_EQ(r.code, 0) << "run " << i << "\n" << r.out;
        // The parser refuses strings that are not valid UTF-8, so a raw bad byte left in the dump
        // would give a discarded value here.
        const auto d = nlohmann::json::parse(ReadWholeFile(dir + "/d.json"), nullptr, false);
        ASSERT_FALSE(d.is_discarded()) << "run " << i;
        // Keys are repaired as well as values, so the entry is looked up under its changed name.
        EXPECT_EQ(d["prefs"]["bad" + replaced + "key"], "ok") << "run " << i;
        EXPECT_EQ(d["prefs"]["name"], "caf" + replaced) << "run " << i;
        EXPECT_EQ(d["prefs"]["level" + replaced], 3) << "run " << i;
    }
}

TEST_F(RunnerTest, OutputsThatCannotBeWrittenAreErrors) {
    struct Case { std::string option; std::string says; };
    const Case cases[] = {
        {"--dump-state", "cannot write the state dump \"/dev/full\""},
        {"--log", "cannot write the log file \"/dev/full\""},
        {"--frame-stats", "cannot write the frame statistics file \"/dev/full\""},
    };
    for (const Case& c : cases) {
        // /dev/full opens without trouble but fails each write for lack of space. The error shows
        // only when data is really written out, so a game that checked just the opening would exit
        // with 0.
        const RunResult r = Spawn({"--headless", "--frames", "2", "--data-dir", dir, c.option, "/dev/full"});
        // Code 1 stands for a run that failed at its work; the bad options tested above give 2.
        EXPECT_EQ(r.code, 1) << c.option << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, c.says)) << c.option << "\n" << r.out;
    }
    // A folder cannot be opened as a file at all.
    for (const std::string option : {"--log", "--frame-stats", "--dump-state"}) {
        const RunResult r = Spawn({"--headless", "--frames", "2", "--data-dir", dir, option, dir});
        EXPECT_EQ(r.code, 1) << option << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, "cannot write the")) << option << "\n" << r.out;
        // The message has to name the path in quotes, so that the user knows which output failed.
        EXPECT_TRUE(Has(r.out, "\"" + dir + "\"")) << option << "\n" << r.out;
    }
}

TEST_F(RunnerTest, WithoutADisplayAWindowRunSaysSoAndStops) {
    // Taking out DISPLAY alone would not do: Wayland has its own variable and looks for its socket
    // under XDG_RUNTIME_DIR, and SDL_VIDEODRIVER could pick a driver that needs no display.
    const RunResult r = Spawn({"--frames", "30", "--data-dir", dir}, 60,
                           {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r.out, "no display")) << r.out;
    // The message must also name the option that would let the run go on without a window.
    EXPECT_TRUE(Has(r.out, "--headless")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST_F(RunnerTest, LogLinesReachAPipeBeforeAKill) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::fflush(nullptr);
    // Forks by itself because Spawn reads until the run ends, and here the kill has to come in the
    // middle of one.
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output goes to the pipe. C output to a pipe is by default held back until
        // a buffer fills, and SIGKILL leaves no chance to write it out, so the game must flush its
        // lines as it goes.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(COVERLINE_BINARY, COVERLINE_BINARY, "--headless", "--frames", "100000000", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Has(got, "selectedLanguage") && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        // Waits at most 200 ms at a time, so the deadline is checked again even when the game
        // prints nothing.
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[1024];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    // Nothing is read after the loop has seen the word, so the rest of the line must have come
    // with it.
    EXPECT_TRUE(Has(got, "selectedLanguage 0\n")) << got;
}

TEST_F(RunnerTest, ControlBytesInNamesFromInputAreEscaped) {
    // The doubled backslashes leave JSON escapes in the file. Once parsed, the name holds a zero
    // byte, an escape byte and a newline.
    std::ofstream(dir + "/in.jsonl") << "{\"frame\": 1, \"tap_node\": \"a\\u0000b\\u001b[31m\\n\"}\n";
    const RunResult r = Spawn({"--headless", "--frames", "3", "--data-dir", dir, "--input", dir + "/in.jsonl"});
    EXPECT_EQ(r.code, 0) << r.out;
    // Each control byte comes out as \x and two hex digits, while the printable "[31m" stays as it
    // is. The zero byte must not cut the name short.
    EXPECT_TRUE(Has(r.out, "automation: line 1: no active node \"a\\x00b\\x1b[31m\\x0a\"")) << r.out;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control bytes.
    for (char c : r.out) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << static_cast<int>(c);
}

TEST_F(RunnerTest, AHoldOfAnyLengthIsClamped) {
    // Held from frame 3 for the rest of the run, whatever the number says; a
    // hold below one frame is one frame.
    for (const std::string frames : {"9223372036854775807", "18446744073709551615", "-9223372036854775807", "0"}) {
        // The number goes into the JSON without quotes. The first value is the largest signed
        // 64-bit number, so adding the start frame 3 to it would overflow; the second does not fit
        // that type at all.
        std::ofstream(dir + "/in.jsonl", std::ios::trunc)
            << "{\"frame\": 3, \"hold_node\": \"continueButton\", \"frames\": " << frames << "}\n";
        const RunResult r = Spawn({"--headless", "--frames", "8", "--scene", "FirstScene", "--data-dir", dir, "--input",
                                dir + "/in.jsonl"});
        EXPECT_EQ(r.code, 0) << frames << "\n" << r.out;
        // These are the words the undefined-behaviour sanitizer prints, so in a build with it an
        // overflow fails the test even when the run ends well.
        EXPECT_FALSE(Has(r.out, "runtime error")) << frames << "\n" << r.out;
        // A clamped hold counts as done, so nothing may be logged about it.
        EXPECT_FALSE(Has(r.out, "automation:")) << frames << "\n" << r.out;
    }
}

// A look line drags the platform's pointer (a finger, or the mouse on a
// desktop) and turns the view as a player's drag of those pixels does: five
// pixels a degree at 60 frames a second and sensitivity 1.
TEST_F(RunnerTest, ALookLineTurnsTheViewAsADragDoes) {
    for (const char* platform : {"android", "other"}) {
        SCOPED_TRACE(platform);
        // The first two lines are good. The third lacks dy and the fourth gives x without y, so
        // both must be refused whole and leave the view alone.
        auto d = game.Run(std::string("--frames 80 --scene level_3 --platform ") + platform,
                          "{\"frame\": 30, \"look\": {\"dx\": 100, \"dy\": 0}}\n"
                          "{\"frame\": 50, \"look\": {\"dx\": -50, \"dy\": -20, \"x\": 500, \"y\": 400}}\n"
                          "{\"frame\": 60, \"look\": {\"dx\": 10}}\n"
                          "{\"frame\": 61, \"look\": {\"dx\": 1, \"dy\": 1, \"x\": 5}}\n");
        ASSERT_FALSE(d.is_discarded());
        ASSERT_EQ(d["scene"], "level_3");
        // 100 pixels turn the view 20 degrees and -50 turn it back 10, which leaves 10. If the
        // refused third line had still moved it by its 10 pixels, this would be 12.
        EXPECT_NEAR(d["FireBullets"]["horizontalVar"].get<float>(), 10.0f, 1e-3f);
        EXPECT_LT(d["FireBullets"]["verticalVar"].get<float>(), -3.9f) << "tilted down by four degrees";
        const std::string log = game.Log();
        EXPECT_TRUE(Has(log, "automation: line 3: look wants dx and dy")) << log;
        EXPECT_TRUE(Has(log, "automation: line 4: look's start wants both x and y")) << log;
    }
}

TEST_F(RunnerTest, AWindowRunKeepsTheGamesLinesInTheLog) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    // The terminal gets problems only, one line each (no sound card here is
    // one); the game's own lines go to the log, or to the terminal when asked.
    RunResult quiet = Spawn({"--frames", "5", "--data-dir", dir});
    ASSERT_EQ(quiet.code, 0) << quiet.out;
    // A sanitizer build reports its leak waivers at exit; that is not the game's.
    if (const size_t waivers = quiet.out.find("Suppressions used:"); waivers != std::string::npos)
        quiet.out.erase(quiet.out.rfind("\n---", waivers) + 1);
    // The ALSA library prints its own messages to standard error, which Spawn collects too, so
    // they have to be kept back by the game.
    EXPECT_FALSE(Has(quiet.out, "ALSA lib")) << quiet.out;
    EXPECT_FALSE(Has(quiet.out, "selectedLanguage")) << quiet.out;
    // The cut above begins just after the newline that comes before the dashes, so a problem line
    // ahead of the report keeps its newline and is counted. If the dashes open the text, rfind
    // finds nothing, npos + 1 is 0, and the whole text goes.
    EXPECT_LE(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 1) << quiet.out;
    // Without --log, the log of a window run is found under this name in the data folder.
    EXPECT_TRUE(Has(ReadWholeFile(dir + "/coverline.log"), "selectedLanguage 0\n"));

    const RunResult verbose = Spawn({"--frames", "5", "--data-dir", dir, "--verbose"});
    ASSERT_EQ(verbose.code, 0) << verbose.out;
    EXPECT_TRUE(Has(verbose.out, "selectedLanguage 0\n")) << verbose.out;
    EXPECT_FALSE(Has(verbose.out, "ALSA lib")) << verbose.out;
}

}  // namespace
}  // namespace cl::test
