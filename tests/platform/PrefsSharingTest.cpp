// The preference store when it is shared or cannot be written: games started
// at once on one data folder, another program holding the lock, read-only
// files and mounts, an unusable journal, a link to a missing drive. In each
// case the file is kept and no value the player set is lost.
#include "platform/Prefs.h"

#include "platform/Log.h"
#include "platform/PrefsFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cl::Prefs;
using cl::test::ReadBytes;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An empty result is how a test shows that the store was not taken for corrupt and renamed.
std::vector<std::string> MovedAside(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (Contains(e.path().filename().string(), ".corrupt-")) out.push_back(e.path().filename().string());
    return out;
}

class PrefsSharingTest : public cl::test::PrefsFixture {
protected:
    // A store holding a few values, closed again.
    void MakeStore() {
        // Three values, one of each type. Later tests count on exactly three entries when they
        // check the size of a dump.
        ASSERT_TRUE(Prefs::Open(dir.string()));
        Prefs::SetInt("selectedLevel", 12);
        Prefs::SetFloat("TouchpadValue", 0.5f);
        Prefs::SetString("saved", "https://kept");
        Prefs::Close();
    }
    // Another program's connection to the store, holding it as sql says
    // ("BEGIN IMMEDIATE" takes the write lock) until Release.
    sqlite3* Hold(const char* sql) {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
        // The sql given leaves its transaction open, so the lock lasts after this call returns.
        // The connection is separate from the one Prefs uses and therefore competes with it for
        // real file locks.
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        return other;
    }
    static void Release(sqlite3* other) {
        // Ends the transaction, and with it the lock, before closing. The pointer must not be used
        // afterwards.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    // Reads one integer through a connection of the test's own.
    int ReadIntDirectly(const std::string& key) {
        sqlite3* db = nullptr;
        // Stays -1 for every kind of failure: no file, no table or no such key. A test that
        // expects -1 after a delete therefore also reads a key that must be there.
        int value = -1;
        // Reading past Prefs shows what has reached the file, as opposed to a value Prefs still
        // holds in memory. Read-only mode also keeps this from creating a missing file.
        if (sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        // SQLite hands out a connection even when opening fails, so it is closed on both paths.
        sqlite3_close(db);
        return value;
    }

};

// Runs the game binary several times at once on one empty data folder; each
// sets keys of its own. Every value must be in the store afterwards.
struct RaceResult {
    int failedRuns = 0;       // a run that did not exit 0
    int lostValues = 0;       // a key missing or wrong in the final store
    int storeComplaints = 0;  // runs that logged a "Prefs:" line
    // Files with ".corrupt-" in their name left in the folder after the final close.
    int movedAside = 0;
};

// Forks the games, holds them at a pipe, lets them go together and waits for them all. It then
// opens the folder in this process and checks four values for each game.
RaceResult RaceOnce(const fs::path& folder, int games) {
    RaceResult result;
    // Nothing is ever written to this pipe. The end of file that readers see once the last write
    // end is closed is the starting signal.
    int gate[2];
    if (pipe(gate) != 0) return {games, 0, 0, 0};
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    for (int i = 0; i < games; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Every child inherits a copy of the write end. If one stayed open, the read below
            // would never see the end of file and the games would wait forever.
            close(gate[1]);
            char go;
            (void)!read(gate[0], &go, 1);  // every game starts when the gate opens
            const std::string n = std::to_string(i);
            const std::string log = (folder / ("run" + n + ".log")).string();
            const std::string data = folder.string();
            // Game 1 sets game1=1, level1=41, name1="player 1" and pad1=1.5. No two games share a
            // key, so a missing value is a lost write and not one game replacing another's.
            const std::string a = "game" + n + "=" + n, b = "level" + n + "=" + std::to_string(40 + i),
                              c = "name" + n + "=player " + n, f = "pad" + n + "=1.5";
            execl(COVERLINE_BINARY, COVERLINE_BINARY, "--headless", "--frames", "2", "--data-dir", data.c_str(),
                  "--pref-int", a.c_str(), "--pref-int", b.c_str(), "--pref-string", c.c_str(), "--pref-float",
                  f.c_str(), "--log", log.c_str(), static_cast<char*>(nullptr));
            // Reached only when the binary could not be started, since a successful execl does not
            // return. The code 127 then counts as a failed run.
            _exit(127);
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // all at once
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A run killed by a signal counts as failed too, not only one that exits with an error
        // code.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++result.failedRuns;
    }
    // Opened only after every child has ended, so the values read below are the final ones.
    Prefs::Open(folder.string());
    for (int i = 0; i < games; ++i) {
        const std::string n = std::to_string(i);
        // The default of -1 matters for game 0, whose stored value is 0: with a default of 0 a
        // lost key would look right.
        if (Prefs::GetInt("game" + n, -1) != i) ++result.lostValues;
        if (Prefs::GetInt("level" + n, -1) != 40 + i) ++result.lostValues;
        if (Prefs::GetString("name" + n) != "player " + n) ++result.lostValues;
        // 1.5 has an exact binary form, so comparing for equality is sound after the trip through
        // text and the store.
        if (Prefs::GetFloat("pad" + n) != 1.5f) ++result.lostValues;
        // Counts runs, not lines. A run that left no log file reads as empty and adds nothing
        // here.
        if (Contains(ReadBytes(folder / ("run" + n + ".log")), "Prefs:")) ++result.storeComplaints;
    }
    Prefs::Close();
    result.movedAside = static_cast<int>(MovedAside(folder).size());
    return result;
}

// COVERLINE_RACE_TRIALS=50 runs the full check by hand.
int Trials() {
    const char* t = std::getenv("COVERLINE_RACE_TRIALS");
    // An unset variable, text that is not a number, zero and negative values all give 6 trials.
    return t && std::atoi(t) > 0 ? std::atoi(t) : 6;
}

TEST_F(PrefsSharingTest, GamesStartedAtOnceOnAnEmptyFolderKeepEveryValue) {
    for (int games : {2, 4}) {
        RaceResult total;
        const int trials = Trials();
        for (int t = 0; t < trials; ++t) {
            // Each trial gets a folder of its own, such as g4-0 for four games, because only on an
            // empty one do the games compete to create the store.
            const fs::path folder = dir / std::string("g").append(std::to_string(games)).append("-").append(std::to_string(t));
            fs::create_directories(folder);
            const RaceResult r = RaceOnce(folder, games);
            total.failedRuns += r.failedRuns;
            total.lostValues += r.lostValues;
            total.storeComplaints += r.storeComplaints;
            total.movedAside += r.movedAside;
        }
        std::printf("[race] %d games x %d trials: %d failed runs, %d lost values, %d complaints, %d moved aside\n",
                    games, trials, total.failedRuns, total.lostValues, total.storeComplaints, total.movedAside);
        EXPECT_EQ(total.failedRuns, 0) << games << " games";
        EXPECT_EQ(total.lostValues, 0) << games << " games";
        EXPECT_EQ(total.storeComplaints, 0) << games << " games";
        EXPECT_EQ(total.movedAside, 0) << games << " games";
    }
}

TEST_F(PrefsSharingTest, AReaderThatHoldsTheStoreDelaysAWriteButLosesNothing) {
    MakeStore();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // The SELECT is needed: a plain BEGIN takes no lock until the first read, and from then on the
    // read lock lasts until COMMIT.
    sqlite3* other = Hold("BEGIN; SELECT count(*) FROM prefs;");
    // Short, so that a write that meets the lock gives up quickly and the test does not stall.
    Prefs::SetBusyTimeout(50);
    cl::LogCapture log;
    Prefs::SetInt("selectedLevel", 13);  // another game is in the middle of reading
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 13);
    EXPECT_EQ(Prefs::GetString("saved"), "https://kept");
    Release(other);
    Prefs::WritePending();
    EXPECT_FALSE(Prefs::HasPending());
    EXPECT_EQ(ReadIntDirectly("selectedLevel"), 13);
    // Whether a reader blocks a writer depends on SQLite's journal mode, so the log may stay empty
    // or may report the wait and its end.
    EXPECT_LE(log.Lines().size(), 2u);
}

TEST_F(PrefsSharingTest, WritesThatMeetALockWaitAndAreWrittenWhenItGoes) {
    MakeStore();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetBusyTimeout(50);
    sqlite3* other = Hold("BEGIN IMMEDIATE");  // holds the write lock

    cl::LogCapture log;
    Prefs::SetInt("selectedLevel", 20);
    Prefs::SetString("saved", "https://newer");
    Prefs::SetInt("firstTime", 1);
    // From here on reads must combine two sources: the waiting changes first, then the values
    // stored before.
    EXPECT_TRUE(Prefs::HasPending());
    EXPECT_TRUE(Prefs::IsOpen());  // still the file, not memory for the rest of the run
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 20);
    EXPECT_EQ(Prefs::GetString("saved"), "https://newer");
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 0.5f);  // what was stored before is still there
    EXPECT_EQ(Prefs::Dump()["firstTime"], 1);
    // Three sets met the lock but only one line is logged: the start of the wait is reported, not
    // each change that joins it.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Contains(log.Lines()[0], "locked")) << log.Lines()[0];
    // A retry that meets the lock again must keep the waiting changes, not drop them.
    Prefs::WritePending();
    EXPECT_TRUE(Prefs::HasPending());

    Release(other);
    Prefs::WritePending();
    EXPECT_FALSE(Prefs::HasPending());
    EXPECT_EQ(ReadIntDirectly("selectedLevel"), 20);
    EXPECT_EQ(ReadIntDirectly("firstTime"), 1);
    EXPECT_TRUE(MovedAside(dir).empty());

    // Closing and opening again makes the checks below read from the file and not from anything
    // kept in memory.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetString("saved"), "https://newer");
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 0.5f);
}

TEST_F(PrefsSharingTest, WritesStillWaitingAtCloseAreWrittenThen) {
    MakeStore();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetBusyTimeout(300);
    sqlite3* other = Hold("BEGIN IMMEDIATE");
    // The order must survive the wait: were the delete written after the set that follows,
    // remainingLives would be wiped as well.
    Prefs::DeleteAll();
    Prefs::SetInt("remainingLives", 2);
    ASSERT_TRUE(Prefs::HasPending());
    // The file still holds 12 at this point; the waiting delete has to hide it from reads.
    EXPECT_EQ(Prefs::GetInt("selectedLevel", -1), -1);
    Release(other);
    Prefs::Close();
    EXPECT_EQ(ReadIntDirectly("remainingLives"), 2);
    EXPECT_EQ(ReadIntDirectly("selectedLevel"), -1);
}

TEST_F(PrefsSharingTest, ALockHeldPastCloseIsReportedAndTheFileKept) {
    MakeStore();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetBusyTimeout(30);
    sqlite3* other = Hold("BEGIN IMMEDIATE");
    cl::LogCapture log;
    Prefs::SetInt("selectedLevel", 30);
    Prefs::Close();
    // One line comes from the set that met the lock, the other from Close giving up on it.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(Contains(log.Lines()[1], "1 change could not be written")) << log.Lines()[1];
    Release(other);
    EXPECT_EQ(ReadIntDirectly("selectedLevel"), 12);  // the stored value, untouched
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST_F(PrefsSharingTest, AStoreLockedAtOpenIsReadAndOpenedOnceFree) {
    MakeStore();
    sqlite3* other = Hold("BEGIN EXCLUSIVE");  // no one else may read
    Prefs::SetBusyTimeout(50);
    cl::LogCapture log;
    // False means the store is not in use as a file yet. The values in it can still be read, as
    // the next checks show.
    EXPECT_FALSE(Prefs::Open(dir.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Contains(log.Lines()[0], "locked")) << log.Lines()[0];
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 12);  // read all the same
    Prefs::SetInt("selectedLevel", 14);
    Prefs::SetString("saved", "https://later");
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 14);

    Release(other);
    // Tries for about a second, 100 times 10 ms, since the store need not be back at the first
    // call. WritePending is what opens it again.
    for (int i = 0; i < 100 && !Prefs::IsOpen(); ++i) {
        usleep(10000);
        Prefs::WritePending();
    }
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasPending());
    // Sets made before the store could be opened are carried over into the file, not replaced by
    // the older 12.
    EXPECT_EQ(ReadIntDirectly("selectedLevel"), 14);
    EXPECT_EQ(Prefs::GetString("saved"), "https://later");
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 0.5f);
    EXPECT_TRUE(MovedAside(dir).empty());
}

// Runs body in a child process (so that a mount or a changed file mode stays
// there); the child's exit code is the number of failed checks, 77 to skip.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit skips destructors and exit handlers, so the child does not tear down the fixture or
    // the test program it is a copy of.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that was killed gives 100, which differs from success and from the 77 that means
    // skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(PrefsSharingTest, AReadOnlyStoreKeepsItsValues) {
    MakeStore();
    const std::string before = ReadBytes(Db());
    struct Case {
        const char* name;
        bool needsRoot;  // a mount needs root; a file mode does not stop root
    };
    const Case cases[] = {{"file mode", false}, {"read-only mount", true}};
    int ran = 0;
    for (const Case& c : cases) {
        // Picks the one case that can work for this user: root gets the mount, anyone else the
        // file mode. This is why exactly one case must have run at the end.
        if (c.needsRoot != (geteuid() == 0)) continue;
        ++ran;
        const int failed = InChild([&]() -> int {
            if (c.needsRoot) {
                // Gives the child a mount namespace of its own, so that its mounts vanish when it
                // exits.
                if (unshare(CLONE_NEWNS) != 0) return 77;
                // Mounts under a shared root would spread to the parent's namespace as well;
                // making the tree private first keeps them in the child.
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
                // Binding the folder onto itself turns it into a mount point, which the next call
                // can make read-only without touching the rest of the disk.
                if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return 77;
                if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return 77;
            } else {
                chmod(Db().c_str(), 0444);
                // The folder is closed to writing as well, so SQLite cannot create its side files
                // next to the store.
                chmod(dir.c_str(), 0555);
            }
            cl::LogCapture log;
            // A gtest failure recorded in the child would never reach the parent, so failures are
            // counted and returned as the exit code. Each comparison below adds 1 when it finds a
            // wrong value.
            int bad = 0;
            Prefs::Open(dir.string());
            bad += Prefs::GetInt("selectedLevel") != 12;
            bad += Prefs::GetFloat("TouchpadValue") != 0.5f;
            bad += Prefs::GetString("saved") != "https://kept";
            Prefs::SetInt("selectedLevel", 13);  // kept for the run
            bad += Prefs::GetInt("selectedLevel") != 13;
            Prefs::SetInt("firstTime", 1);
            // Three stored values plus firstTime make 4; the changed selectedLevel replaces its
            // old entry.
            bad += Prefs::Dump().size() != 4;
            bad += log.Lines().size() != 1;
            // The empty check comes first so that a missing line counts as a failure and is not
            // indexed.
            bad += log.Lines().empty() || !Contains(log.Lines()[0], "will not be saved");
            if (!log.Lines().empty()) std::fprintf(stderr, "%s: %s\n", c.name, log.Lines()[0].c_str());
            Prefs::Close();
            return bad;
        });
        if (failed == 77) GTEST_SKIP() << c.name << ": cannot make a read-only mount here";
        EXPECT_EQ(failed, 0) << c.name;
        // The modes were changed on the real files and outlast the child, so they are put back
        // before the file is read.
        chmod(dir.c_str(), 0700);
        chmod(Db().c_str(), 0600);
        EXPECT_EQ(ReadBytes(Db()), before) << c.name;
        EXPECT_TRUE(MovedAside(dir).empty()) << c.name;
    }
    EXPECT_EQ(ran, 1);
}

// Fills the small disk the store is on until nothing more can be written.
void FillDisk(const fs::path& filler) {
    std::ofstream out(filler, std::ios::binary | std::ios::app);
    const std::string block(4096, 'x');
    // Ends when a write fails, which happens once the disk is full. It has no other limit, so it
    // must only be used on the small mount.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

TEST_F(PrefsSharingTest, WritesThatMeetAFullDiskWaitAndAreWrittenOnceThereIsRoom) {
    if (geteuid() != 0) GTEST_SKIP() << "a small disk of its own needs a mount, and a mount needs root";
    const fs::path filler = dir / "filler";
    const int failed = InChild([&]() -> int {
        if (unshare(CLONE_NEWNS) != 0) return 77;
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        // A 256 KiB disk in memory, mounted over the data folder. It is seen only in the child and
        // goes away with it.
        if (mount("coverline-test", dir.c_str(), "tmpfs", 0, "size=256k") != 0) return 77;
        cl::LogCapture log;
        int bad = 0;
        auto check = [&](bool ok, const char* what) {
            if (!ok) std::fprintf(stderr, "failed: %s\n", what);
            bad += !ok;
        };
        // A code of its own, so that a store that never opened is not read as a count of failed
        // checks or as a skip.
        if (!Prefs::Open(dir.string())) return 50;
        Prefs::SetInt("selectedLevel", 3);

        // Room comes back before the next write, which writes both.
        FillDisk(filler);
        Prefs::SetInt("selectedLevel", 4);
        check(Prefs::GetInt("selectedLevel") == 4, "the set is seen at once");
        check(Prefs::IsOpen(), "still on the file");
        check(Prefs::HasPending(), "the set waits");
        fs::remove(filler);
        // No call to WritePending is needed: a new set also writes whatever was waiting before it.
        Prefs::SetString("saved", "https://after");
        check(!Prefs::HasPending(), "the next write writes what waits");
        check(ReadIntDirectly("selectedLevel") == 4, "the waiting set is in the file");

        // Full again, with room back only at exit.
        FillDisk(filler);
        Prefs::SetInt("firstTime", 1);
        // Queued between two sets, so writing in order must drop firstTime and keep
        // remainingLives.
        Prefs::DeleteAll();
        Prefs::SetInt("remainingLives", 2);
        check(Prefs::HasPending(), "the sets wait");
        check(Prefs::GetInt("selectedLevel", -1) == -1, "the waiting delete is seen");
        fs::remove(filler);
        Prefs::Close();
        check(ReadIntDirectly("remainingLives") == 2, "Close writes what waits");
        check(ReadIntDirectly("selectedLevel") == -1, "Close writes the waiting delete");

        const auto& lines = log.Lines();
        check(lines.size() == 4, "one line when the disk fills and one when there is room, twice");
        for (const auto& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
        if (lines.size() == 4) {
            check(Contains(lines[0], "cannot grow") && Contains(lines[0], "once there is room"), "full");
            // The two changes are the selectedLevel that waited and the saved that arrived once
            // there was room.
            check(Contains(lines[1], "has room again; wrote 2 waiting changes"), "room again");
        }
        return bad;
    });
    if (failed == 77) GTEST_SKIP() << "cannot mount a small disk here";
    EXPECT_EQ(failed, 0);
}

TEST_F(PrefsSharingTest, AnIoErrorIsNotCorruption) {
    // A store as an older build left it, in rollback-journal mode, with a
    // folder where its journal would go: SQLite reports a disk I/O error.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                           "('integer', 'float', 'string')), value) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('selectedLevel', 'integer', 7), ('saved', 'string', 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // SQLite would create its rollback journal under exactly this name. A folder there stops it
    // even for root, whom file modes would not hold back.
    fs::create_directory(dir / "prefs.db-journal");
    // Taken after the direct connection is closed, so any later difference comes from Prefs.
    const std::string before = ReadBytes(Db());

    cl::LogCapture log;
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 7);
    EXPECT_EQ(Prefs::GetString("saved"), "x");
    Prefs::SetInt("firstTime", 1);
    EXPECT_EQ(Prefs::GetInt("firstTime"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(Contains(log.Lines()[0], "corrupt")) << log.Lines()[0];
    Prefs::Close();
    EXPECT_TRUE(MovedAside(dir).empty());
    EXPECT_EQ(ReadBytes(Db()), before);
}

TEST_F(PrefsSharingTest, ALinkToAMissingDriveIsLeftAlone) {
    const fs::path target = dir / "drive" / "prefs.db";  // not mounted yet
    // Creating a link does not need its target, so this one points at nothing.
    fs::create_symlink(target, Db());
    cl::LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 3);
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 3);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(Contains(log.Lines()[0], "memory")) << log.Lines()[0];
    EXPECT_TRUE(Contains(log.Lines()[0], target.string())) << log.Lines()[0];
    Prefs::Close();
    // The link must still be a link with the same target, so that it leads to the store once the
    // drive is there. The folder for the drive must not have been created either.
    EXPECT_TRUE(fs::is_symlink(Db()));
    EXPECT_EQ(fs::read_symlink(Db()), target);
    EXPECT_FALSE(fs::exists(dir / "drive"));
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST_F(PrefsSharingTest, ALoopOfLinksIsNamedAndLeftAlone) {
    // The links (from, to) in the data folder, and the chain the log names.
    struct Case { const char* name; std::vector<std::pair<std::string, std::string>> links; std::string chain; };
    const Case cases[] = {
        {"to itself", {{"prefs.db", "prefs.db"}}, "prefs.db -> prefs.db"},
        {"through another", {{"prefs.db", "other.db"}, {"other.db", "prefs.db"}}, "prefs.db -> other.db -> prefs.db"},
    };
    for (const Case& c : cases) {
        // The targets are relative names, which resolve against the folder the link is in.
        for (const auto& [from, to] : c.links) fs::create_symlink(to, dir / from);
        cl::LogCapture log;
        EXPECT_FALSE(Prefs::Open(dir.string())) << c.name;
        Prefs::SetInt("selectedLevel", 3);
        EXPECT_EQ(Prefs::GetInt("selectedLevel"), 3) << c.name;
        // For the second case the text looked for is the full path of prefs.db followed by "->
        // other.db -> prefs.db": the first name is cut from the chain and its whole path put in
        // its place.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        // The first link by its whole path, the ones after it as they are written.
        EXPECT_TRUE(Contains(log.Lines()[0], "is a loop of links (" + (dir / "prefs.db").string() + " -> " +
                                                 c.chain.substr(std::string("prefs.db -> ").size()) + ")"))
            << log.Lines()[0];
        EXPECT_TRUE(Contains(log.Lines()[0], "memory")) << log.Lines()[0];
        // A loop cannot be followed to a file either, but it must not be reported as a missing
        // target.
        EXPECT_FALSE(Contains(log.Lines()[0], "which is not there")) << log.Lines()[0];
        Prefs::Close();
        for (const auto& [from, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / from)) << c.name;
            EXPECT_EQ(fs::read_symlink(dir / from), to) << c.name;
            // Both cases use the name prefs.db in the same folder, and creating a link over an
            // existing one would throw.
            fs::remove(dir / from);
        }
        EXPECT_TRUE(MovedAside(dir).empty()) << c.name;
    }
}

TEST_F(PrefsSharingTest, AHealthyStoreIsNeverMovedAside) {
    // A store another game has open and is writing to is opened, checked and
    // used as it is, again and again.
    MakeStore();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    cl::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('other" + std::to_string(i) + "', 'integer', 1)";
        // Runs outside a transaction, so each insert commits at once and its lock is gone before
        // Prefs opens the store.
        ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // There is no Close between rounds, so from the second round on this opens a store that is
        // already open.
        ASSERT_TRUE(Prefs::Open(dir.string()));
        EXPECT_EQ(Prefs::GetInt("selectedLevel"), 12);
        Prefs::SetInt("mine" + std::to_string(i), i);
    }
    sqlite3_close(other);
    Prefs::Close();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(MovedAside(dir).empty());
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // Three from MakeStore, 20 from the other connection and 20 set here: neither writer lost or
    // replaced the other's values.
    EXPECT_EQ(Prefs::Dump().size(), 3u + 20u + 20u);
}

}  // namespace
