// The preference store: typed round trips, defaults, persistence across
// Close/Open and across SIGKILL, corrupt and unusable files, keys holding SQL
// text, DeleteAll and Dump. Every test gets its own temporary data folder.
#include "platform/Prefs.h"

#include "platform/Log.h"
#include "platform/PrefsFixture.h"
#include "support/BadFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cl::Prefs;
using cl::test::ReadBytes;
using cl::test::WriteBytes;

// Bytes that are certainly not an SQLite file (the header would start with
// "SQLite format 3\0").
std::string Garbage(size_t size) {
    std::string s;
    // The seed is fixed, so two calls with the same size give the same bytes.
    // EachCorruptFileGetsTheNextFreeNumber relies on this when it calls Garbage(100) a second time
    // to compare.
    uint32_t x = 0x12345678u;
    while (s.size() < size) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The top byte is taken because the low bits of such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        s.push_back(static_cast<char>(x >> 24));
    }
    // Sixteen characters replace sixteen, so the length stays as asked for any size of 16 or more.
    // A smaller size would come back as 16 bytes.
    s.replace(0, 16, "not a database!!");
    return s;
}

// The tests use dir as the data folder, Db() as the store file inside it, and Aside(n) as the
// numbered name that a rejected file is moved to.
class PrefsTest : public cl::test::PrefsFixture {};

// The log is captured before Open, so the last check proves that making a new folder and file is
// normal and goes unreported.
TEST_F(PrefsTest, OpensCreatesTheFileAndReportsItsPath) {
    const fs::path nested = dir / "data" / "deeper";  // the folder is created when missing
    cl::LogCapture log;
    ASSERT_TRUE(Prefs::Open(nested.string()));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), (nested / "prefs.db").string());
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
    EXPECT_TRUE(log.Lines().empty());
}

// Floats are compared exactly, not within a tolerance: widening a float to a double and narrowing
// it again loses nothing, so even 0.1f, which has no exact binary form, must come back bit for
// bit.
TEST_F(PrefsTest, EachTypeRoundTrips) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 41);
    Prefs::SetInt("negative", -7);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("TouchpadValue", 1.75f);
    Prefs::SetFloat("tenth", 0.1f);
    Prefs::SetFloat("tiny", -3.5e-20f);
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    // SQLite turns a bound NaN into NULL, so the store has to carry this value in a way that still
    // reads back as NaN.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("savedAddress", "https://play.google.com/store/apps/details?id=com.example.game");
    Prefs::SetString("empty", "");
    Prefs::SetString("arabic", "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
    // The length is given because a string built from the bare literal would stop at the NUL and
    // hold just "a".
    Prefs::SetString("withNul", std::string("a\0b", 3));

    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 41);
    EXPECT_EQ(Prefs::GetInt("negative"), -7);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue", 1.0f), 1.75f);
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), -3.5e-20f);
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, hence isnan. The default of 2.0f makes sure that a missing or
    // rejected value can't pass for the stored one.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 2.0f)));
    EXPECT_EQ(Prefs::GetString("savedAddress"), "https://play.google.com/store/apps/details?id=com.example.game");
    // A stored empty string counts as present, so it wins over the default.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("arabic"), "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
    EXPECT_EQ(Prefs::GetString("withNul"), std::string("a\0b", 3));

    Prefs::SetInt("selectedLevel", 1);  // overwrite
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 1);
}

// When the caller names no default, the getters fall back to 0, 0.0f and the empty string.
TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);
    EXPECT_EQ(Prefs::GetInt("selectedLevel", 1), 1);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue", 1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 0.0f);
    EXPECT_EQ(Prefs::GetString("saved", "https://default"), "https://default");
    EXPECT_EQ(Prefs::GetString("saved"), "");
    // Keys are case-sensitive.
    Prefs::SetInt("selectedLevel", 5);
    // The stored 5 must not be found under a name that differs in one capital letter; the default
    // of -1 tells a miss apart from a stored value.
    EXPECT_EQ(Prefs::GetInt("SelectedLevel", -1), -1);
}

// The type is kept with the key and a getter accepts just its own type. Nothing is converted: the
// text "12" does not read as the integer 12, and the integer 4 does not read as the float 4.0.
TEST_F(PrefsTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetFloat("TouchpadValue", 2.5f);
    EXPECT_EQ(Prefs::GetInt("TouchpadValue", -1), -1);
    EXPECT_EQ(Prefs::GetString("TouchpadValue", "x"), "x");
    // The failed reads above must leave the value as it was.
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 2.5f);

    Prefs::SetString("n", "12");
    EXPECT_EQ(Prefs::GetInt("n", 3), 3);

    // A set of another type replaces the value and its type.
    Prefs::SetInt("TouchpadValue", 4);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue", 9.0f), 9.0f);
    EXPECT_EQ(Prefs::GetInt("TouchpadValue"), 4);
    EXPECT_TRUE(Prefs::Dump()["TouchpadValue"].is_number_integer());
}

// A value of the wrong type, or a row another program wrote wrong, reads as
// the default, and the log names the key once (until it is set again).
TEST_F(PrefsTest, AValueThatCannotBeUsedIsLoggedWithItsKey) {
    // type and value are spliced into the INSERT as SQL text, so value carries its own quotes or
    // blob marker. says is the middle part of the log line expected for that row.
    struct Case { const char* type; const char* value; const char* says; };
    // The first four rows hold a value whose SQLite storage class contradicts the type column. The
    // fifth is a true integer, 2^40, which fits SQLite's 64 bits but not an int. The last two are
    // sound rows read through the wrong getter.
    const Case cases[] = {
        {"integer", "'5'", "holds text marked as an integer"},
        {"integer", "2.5", "holds a real number marked as an integer"},
        {"integer", "x'01'", "holds a blob marked as an integer"},
        {"integer", "NULL", "holds NULL marked as an integer"},
        {"integer", "1099511627776", "holds the integer 1099511627776, out of range"},
        {"string", "'5'", "holds a string, not an integer"},
        {"float", "5.0", "holds a float, not an integer"},
    };
    for (const Case& c : cases) {
        // Each case builds its own file, so the connection left from the previous case is closed
        // before its file is removed.
        Prefs::Close();
        fs::remove(Db());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite stores each literal as written; an
        // INTEGER column would turn '5' into the number 5 and spoil the first case. The table must
        // also be one that Open accepts, or the file would be moved aside and the row lost.
        const std::string sql =
            "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('integer', "
            "'float', 'string')), value) WITHOUT ROWID; INSERT INTO prefs VALUES ('selectedLevel', '" +
            std::string(c.type) + "', " + c.value + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);

        ASSERT_TRUE(Prefs::Open(dir.string()));
        // Capturing starts after Open, so the counts below cover the reads and sets alone.
        cl::LogCapture log;
        EXPECT_EQ(Prefs::GetInt("selectedLevel", 0), 0) << c.value;
        // The second read gives the default again but adds no line, which is the once-per-key
        // rule.
        EXPECT_EQ(Prefs::GetInt("selectedLevel", 0), 0) << c.value;
        ASSERT_EQ(log.Lines().size(), 1u) << c.value;
        // For the first case the line must contain: "selectedLevel" holds text marked as an
        // integer; using the default 0.
        EXPECT_NE(log.Lines()[0].find("\"selectedLevel\" " + std::string(c.says) + "; using the default 0"),
                  std::string::npos)
            << log.Lines()[0];
        EXPECT_EQ(Prefs::GetInt("firstTime", 0), 0);  // a missing key is no news
        // A set repairs the value and also lets the key be reported again. The good read adds
        // nothing and the later bad one adds a line, so the total goes from 1 to 2.
        Prefs::SetInt("selectedLevel", 3);
        EXPECT_EQ(Prefs::GetInt("selectedLevel", 0), 3);
        Prefs::SetString("selectedLevel", "x");  // wrong again: said again
        EXPECT_EQ(Prefs::GetInt("selectedLevel", 0), 0);
        EXPECT_EQ(log.Lines().size(), 2u) << c.value;
    }
}

TEST_F(PrefsTest, ValuesSurviveCloseAndOpen) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 12);
    Prefs::SetFloat("TouchpadValue", 0.5f);
    Prefs::SetString("saved", "https://x");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 12);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 0.5f);
    EXPECT_EQ(Prefs::GetString("saved"), "https://x");
}

TEST_F(PrefsTest, ASetSurvivesSigkillRightAfterIt) {
    Prefs::Close();  // the child must not inherit an open connection
    // fork copies unflushed stdio buffers, so pending output could otherwise be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit or the signal and uses no test macros; if it returned from
    // here it would go on to run the remaining tests as a second process.
    if (pid == 0) {
        if (!Prefs::Open(dir.string())) _exit(3);
        Prefs::SetInt("selectedLevel", 17);
        Prefs::SetFloat("TouchpadValue", 1.25f);
        Prefs::SetString("saved", "https://kept");
        // SIGKILL can't be caught, so whatever is still in process memory is lost, while data
        // already written to the file is kept by the kernel. The values therefore survive only if
        // each set has written its change before returning. This shows nothing about a power cut.
        kill(getpid(), SIGKILL);  // no Close, no exit handlers
        // Reached only if the kill fails. The exit code then makes WIFSIGNALED false below, and
        // the message shows 4, as it shows 3 when the child could not open the store.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The store left by a killed writer must open without being taken for corrupt, so no line is
    // expected.
    cl::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 17);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 1.25f);
    EXPECT_EQ(Prefs::GetString("saved"), "https://kept");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndAFreshStoreIsMade) {
    const std::string garbage = Garbage(5000);
    WriteBytes(Db(), garbage);

    cl::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.string()));
    // This is an ASSERT because the next line indexes the first entry, which must exist.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_NE(line.find(Db().string()), std::string::npos) << line;
    EXPECT_NE(line.find("corrupt"), std::string::npos) << line;
    EXPECT_NE(line.find(Aside(1).string()), std::string::npos) << line;

    ASSERT_TRUE(fs::exists(Aside(1)));
    EXPECT_EQ(ReadBytes(Aside(1)), garbage);  // moved, bytes intact

    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue", 1.0f), 1.0f);
    // The replacement store takes writes at once, in the same run that met the bad file.
    Prefs::SetInt("selectedLevel", 3);
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);

    // Reopening shows that the 3 went to a file and not just to memory. The log still has one line
    // because the new file is sound, and the file moved aside stays untouched.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 3);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadBytes(Aside(1)), garbage);
}

TEST_F(PrefsTest, EachCorruptFileGetsTheNextFreeNumber) {
    // Number 1 is already taken, so the new corrupt file has to go to number 2; moving it onto
    // number 1 would destroy the older copy.
    WriteBytes(Aside(1), "older");
    WriteBytes(Db(), Garbage(100));
    cl::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadBytes(Aside(1)), "older");
    EXPECT_EQ(ReadBytes(Aside(2)), Garbage(100));
}

TEST_F(PrefsTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    fs::create_directory(Db());
    // The file inside shows that the folder is moved whole, with its contents, rather than deleted
    // or replaced by an empty one.
    WriteBytes(Db() / "inside", "keep me");
    cl::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(Aside(1).string()), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(fs::is_directory(Aside(1)));
    EXPECT_EQ(ReadBytes(Aside(1) / "inside"), "keep me");
    EXPECT_TRUE(fs::is_regular_file(Db()));
    Prefs::SetString("k", "v");
    EXPECT_EQ(Prefs::GetString("k"), "v");
}

// A pipe would hold the start on the first read, a device takes writes and
// keeps nothing: neither is a store or corrupt, so each is left as it is, the
// line says what it is, and the run goes on in memory.
TEST_F(PrefsTest, APipeOrADeviceInPlaceOfTheFileIsLeftAloneAndSaid) {
    // make puts the odd object at the path it is given, and what is the reason expected in
    // brackets in the log line.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string what;
    };
    // The two devices fail in different ways: /dev/zero reads without end, while /dev/null reads
    // as empty, which looks just like a new database.
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "is a pipe, not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "is a device, not a regular file"},
        {"a link to /dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Close();
        std::error_code ec;
        // Removing a symbolic link deletes the link and not the device it points to. The error
        // code form keeps a failure here from throwing.
        fs::remove(Db(), ec);
        c.make(Db().string());
        cl::LogCapture log;
        {
            // The guard covers only Open, the call that could block: opening a pipe for reading
            // waits until some process opens it for writing.
            cl::test::HangGuard guard;
            EXPECT_FALSE(Prefs::Open(dir.string()));
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        // The whole line is compared, so any change to the wording in the store has to be made
        // here too.
        EXPECT_EQ(log.Lines()[0], "Prefs: " + Db().string() + " could not be opened (" + c.what +
                                      "); leaving it as it is and keeping preferences in memory for this run");
        EXPECT_FALSE(fs::is_regular_file(Db()));
        // exists follows links, and both devices exist, so a link that had been moved aside would
        // be noticed here.
        EXPECT_FALSE(fs::exists(Aside(1)));
        Prefs::SetInt("selectedLevel", 4);
        EXPECT_EQ(Prefs::GetInt("selectedLevel"), 4);
    }
}

TEST_F(PrefsTest, DamagedPageIsFoundOnOpen) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // Fifty values of 40 characters give the table real content, so that the damage below hits
    // rows in use.
    for (int i = 0; i < 50; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    Prefs::Close();

    std::string bytes = ReadBytes(Db());
    // Two pages of 4096 bytes are needed, since the damage goes into the second one.
    ASSERT_GE(bytes.size(), 8192u);
    // Page 1, with the file header and the schema, stays intact. The file still looks like SQLite
    // at its start, so Open has to check further than the header to find the damage.
    for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(0xA5);  // page 2: the table
    WriteBytes(Db(), bytes);

    cl::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("corrupt"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(ReadBytes(Aside(1)), bytes);
    // Nothing is salvaged from the damaged file: the fresh store starts empty, and the old rows
    // remain only in the copy moved aside.
    EXPECT_EQ(Prefs::GetString("key1", "gone"), "gone");
    EXPECT_TRUE(Prefs::Dump().empty());
}

TEST_F(PrefsTest, ASQLiteFileThatIsNotAPreferenceStoreIsMovedAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    // This is a sound database with a table of the right name but the wrong columns, so neither a
    // header check nor a check for the table's name is enough to reject it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Read after sqlite3_close, so that these are the final bytes to compare with the moved file.
    const std::string before = ReadBytes(Db());

    cl::LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("not a preference store"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(ReadBytes(Aside(1)), before);
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, CorruptionFoundLaterIsHandledTheSameWay) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 9);
    const std::string garbage = Garbage(8192);
    WriteBytes(Db(), garbage);  // something overwrites the file while the game runs

    cl::LogCapture log;
    // The 9 set above must not be served from a cached copy. The read itself meets the damage,
    // moves the file aside, makes a new store and then answers with the default.
    EXPECT_EQ(Prefs::GetInt("selectedLevel", -1), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("corrupt"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(ReadBytes(Aside(1)), garbage);
    EXPECT_TRUE(Prefs::IsOpen());

    Prefs::SetInt("selectedLevel", 10);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 10);
    // The count is still 1, so the reopened file was found sound.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PrefsTest, ASetThatMeetsCorruptionIsKeptInTheFreshStore) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("a", 1);
    WriteBytes(Db(), Garbage(4096));
    cl::LogCapture log;
    // The set that meets the damage must be carried out again on the fresh store, not dropped. The
    // earlier key "a" is lost with the old file, and the reopen below shows that "b" reached the
    // disk.
    Prefs::SetInt("b", 2);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

TEST_F(PrefsTest, AFileDeletedWhileOpenIsMadeAgain) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("a", 1);
    // On POSIX systems an open file can still be written after its name is removed. Without a
    // check, the next set would seem to work and its value would vanish on Close.
    fs::remove(Db());
    cl::LogCapture log;
    Prefs::SetInt("b", 2);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // The value is found after a reopen, so the set went into a new file under the old name.
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

TEST_F(PrefsTest, WithNoUsableFolderValuesLiveInMemoryForTheRun) {
    // A regular file stands where the data folder should be, so no folder can be made there and no
    // store can be opened.
    const fs::path notAFolder = dir / "file";
    WriteBytes(notAFolder, "x");
    cl::LogCapture log;
    EXPECT_FALSE(Prefs::Open(notAFolder.string()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("memory"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(Prefs::IsOpen());
    // An empty path is how callers can tell that no file backs the values.
    EXPECT_EQ(Prefs::Path(), "");

    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);
    Prefs::SetInt("selectedLevel", 2);
    Prefs::SetFloat("TouchpadValue", 1.5f);
    Prefs::SetString("s", "t");
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 2);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue"), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "t");
    EXPECT_EQ(Prefs::GetInt("TouchpadValue", 7), 7);  // and says so, naming the key
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].find("\"TouchpadValue\" holds a float, not an integer"), std::string::npos) << log.Lines()[1];
    // The memory store reports the same JSON types as the file does. 1.5 is exact in binary, so
    // the double compares equal.
    EXPECT_EQ(Prefs::Dump(), (nlohmann::json{{"TouchpadValue", 1.5}, {"s", "t"}, {"selectedLevel", 2}}));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Dump().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
    // The file that was in the way must not be changed or moved.
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

TEST_F(PrefsTest, KeysHoldingQuotesAndSqlAreJustKeys) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // The list mixes quotes that would end an SQL literal, whole statements, and the LIKE
    // wildcards % and _, which would match other keys if lookups used patterns.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "'; DROP TABLE prefs; --",
        "x' OR '1'='1",
        "\"); DELETE FROM prefs; --",
        "%",
        "_",
        "key = key",
        "IsDeviceRegisteredcom_DOT_example_DOT_game",
    };
    // Each key gets its index plus 100, so a mix-up between two keys shows as a wrong number.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    // Neither name was set. If "x' OR '1'='1" had been cut at its quote, "x" would answer 103
    // here.
    EXPECT_EQ(Prefs::GetInt("x", -1), -1);
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);

    const nlohmann::json dump = Prefs::Dump();
    EXPECT_EQ(dump.size(), keys.size());
    for (const auto& k : keys) EXPECT_TRUE(dump.contains(k)) << k;

    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // This key has index 2, hence 102. Reading it after a reopen also shows that the table was not
    // dropped.
    EXPECT_EQ(Prefs::GetInt("'; DROP TABLE prefs; --"), 102);
    EXPECT_EQ(Prefs::Dump().size(), keys.size());
}

TEST_F(PrefsTest, DeleteAllRemovesEveryKey) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 8);
    Prefs::SetFloat("TouchpadValue", 2.0f);
    Prefs::SetString("saved", "https://y");
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);
    EXPECT_EQ(Prefs::GetFloat("TouchpadValue", 1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetString("saved", "d"), "d");
    EXPECT_TRUE(Prefs::Dump().empty());

    // The deletion has to reach the file as well, or the old keys would return on the next Open.
    // The set that follows shows that the emptied store still takes values.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_TRUE(Prefs::Dump().empty());
    Prefs::SetInt("selectedLevel", 1);
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 1);
}

TEST_F(PrefsTest, DumpHasEveryKeyWithItsTypeSortedByKey) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_TRUE(Prefs::Dump().is_object());
    EXPECT_TRUE(Prefs::Dump().empty());

    Prefs::SetString("saved", "https://z");
    Prefs::SetInt("selectedLevel", 41);
    // Widened directly to a double, 0.1f would print as 0.10000000149011612. The text expected at
    // the end has 0.1, so the dump must hold the double nearest to 0.1, which still narrows back
    // to 0.1f.
    Prefs::SetFloat("TouchpadValue", 0.1f);
    Prefs::SetInt("SelectedPlayer", 3);
    Prefs::SetFloat("whole", 2.0f);

    const nlohmann::json dump = Prefs::Dump();
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump.size(), 5u);
    EXPECT_TRUE(dump["selectedLevel"].is_number_integer());
    EXPECT_EQ(dump["selectedLevel"].get<int>(), 41);
    EXPECT_TRUE(dump["SelectedPlayer"].is_number_integer());
    EXPECT_TRUE(dump["TouchpadValue"].is_number_float());
    EXPECT_EQ(dump["TouchpadValue"].get<float>(), 0.1f);
    EXPECT_TRUE(dump["whole"].is_number_float());  // a float stays a float even when whole
    EXPECT_TRUE(dump["saved"].is_string());
    EXPECT_EQ(dump["saved"].get<std::string>(), "https://z");

    std::vector<std::string> order;
    for (const auto& [k, v] : dump.items()) order.push_back(k);
    // Keys are sorted by byte value, so capitals come before small letters: "TouchpadValue" stands
    // ahead of "saved".
    EXPECT_EQ(order, (std::vector<std::string>{"SelectedPlayer", "TouchpadValue", "saved", "selectedLevel", "whole"}));
    // The exact text also pins the number formats: 41 has no decimal point, while the whole float
    // keeps its ".0".
    EXPECT_EQ(dump.dump(),
              R"({"SelectedPlayer":3,"TouchpadValue":0.1,"saved":"https://z","selectedLevel":41,"whole":2.0})");
}

TEST_F(PrefsTest, CloseReturnsToTheStartState) {
    // Before any Open the store lives in memory.
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), "");
    Prefs::SetInt("early", 1);
    EXPECT_EQ(Prefs::GetInt("early"), 1);
    // Close also discards values that were held in memory, so "early" does not leak into the store
    // opened next.
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("early"), 0);

    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("selectedLevel", 4);
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), "");
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);  // nothing open: defaults
    EXPECT_TRUE(Prefs::Dump().empty());
    Prefs::Close();  // twice is fine

    // Opening another folder while open switches stores.
    ASSERT_TRUE(Prefs::Open(dir.string()));
    const fs::path other = dir / "other";
    // There is no Close before this Open. The new store must not show the 4 saved in the first
    // folder, and going back to that folder must find it again.
    ASSERT_TRUE(Prefs::Open(other.string()));
    EXPECT_EQ(Prefs::Path(), (other / "prefs.db").string());
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 0);
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 4);
}

TEST_F(PrefsTest, ManySetsInARow) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    // Every set replaces the same row, so the last value, 199, wins and the dump has a single key
    // instead of 200.
    for (int i = 0; i < 200; ++i) Prefs::SetInt("counter", i);
    EXPECT_EQ(Prefs::GetInt("counter"), 199);
    EXPECT_EQ(Prefs::Dump().size(), 1u);
}

}  // namespace
