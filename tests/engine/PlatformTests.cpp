/*
 * Checks the engine's services around the game: logging, random draws, the preference file, the
 * choice of preference store, haptics and events. The preference file tests share a fixture that
 * gives each test a fresh temporary folder and a LogRecorder. They put a file or a blocked path in
 * place, open a store on it, then compare the values read, the warnings logged and the names left
 * in the folder. The recorder catches messages through a Runtime of its own, so a test that makes
 * another Runtime moves logging away from it while that one is current. The random tests seed
 * before they draw, because each result depends on the steps taken since the seed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EventBus.h"
#include "engine/platform/HapticsService.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Records what the engine logs while alive, in a runtime of its own (a log sink belongs to a
// runtime), then gives stderr back.
class LogRecorder {
 public:
  // The sink writes into this very object, which is why the class cannot be copied. The text
  // arrives as a view, so it is copied into a string to outlive the call.
  LogRecorder() {
    Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
  }
  // Must run before the members go: lines_ is destroyed before runtime_, and a message logged in
  // between would otherwise be pushed into a dead vector.
  ~LogRecorder() { Log::ResetSink(); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  int Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.first == level ? 1 : 0;
    return n;
  }
  const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  // Constructing it makes it the current runtime, and that is what leads a test's Log calls to
  // this recorder.
  Runtime runtime_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

// ---------------------------------------------------------------------------------------------
// Log

TEST(Log, SinkReceivesEachLevelAndTheDefaultWritesPrefixedLines) {
  {
    // The block ends the recorder, and its runtime with it, before the stderr half of the test
    // starts.
    LogRecorder log;
    Log::Info("kickoff");
    Log::Warning("no audio device");
    Log::Error("shader failed");
    const std::vector<std::pair<LogLevel, std::string>> expected{
        {LogLevel::Info, "kickoff"}, {LogLevel::Warning, "no audio device"}, {LogLevel::Error, "shader failed"}};
    EXPECT_EQ(log.Lines(), expected);
  }
  // No runtime, or one without a sink: stderr.
  ::testing::internal::CaptureStderr();
  Log::Warning("disk full");
  {
    Runtime runtime;
    Log::Error("lost context");
  }
  // Compared as a whole, so the prefix for each level, the line ends and the absence of any other
  // output are all checked.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: disk full\nerror: lost context\n");
}

TEST(Log, EachRuntimeKeepsItsOwnSink) {
  std::vector<std::string> first, second;
  Runtime a;
  a.logSink = [&first](LogLevel, std::string_view text) { first.emplace_back(text); };
  Runtime b;
  b.logSink = [&second](LogLevel, std::string_view text) { second.emplace_back(text); };
  Log::Info("to b, the current one");
  {
    // Makes a current only until the block ends. The message after the block must reach b again,
    // so leaving the scope has to restore the previous runtime and not just clear the current one.
    const Runtime::CurrentScope scope = a.MakeCurrent();
    Log::Info("to a");
  }
  Log::Info("to b again");
  EXPECT_EQ(first, std::vector<std::string>{"to a"});
  EXPECT_EQ(second, (std::vector<std::string>{"to b, the current one", "to b again"}));
}

// ---------------------------------------------------------------------------------------------
// Random

class RandomTest : public ::testing::Test {
 protected:
  RandomGenerator random;
};

TEST_F(RandomTest, DefaultSeedGivesThePublishedXoshiroSequence) {
  // xoshiro256** seeded by splitmix64 from 0x5eed, worked out independently of this code. Saved
  // replays and `--seed` runs depend on these bits being the same on every platform.
  random.Seed(RandomGenerator::kDefaultSeed);
  // The first value checks the seeding and the output step; the next two also need the state to
  // have advanced correctly.
  EXPECT_EQ(random.NextBits(), 0xef33f17055244b74ULL);
  EXPECT_EQ(random.NextBits(), 0xe1f591112fb5051bULL);
  EXPECT_EQ(random.NextBits(), 0xd8ab05640214863aULL);
}

TEST_F(RandomTest, SameSeedReplaysTheSameDrawsAndAnotherSeedDoesNot) {
  // Mixes all four kinds of draw in one sequence, 200 numbers in all. If one kind began to use a
  // different number of steps, everything after it would shift, so the order of the calls is part
  // of what is replayed.
  const auto draws = [this](std::uint64_t seed) {
    random.Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(random.Value());
      out.push_back(random.Range(-3.0f, 8.0f));
      out.push_back(static_cast<float>(random.Range(0, 1000)));
      out.push_back(random.InsideUnitSphere().y);
    }
    return out;
  };
  const std::vector<float> first = draws(42);
  EXPECT_EQ(draws(42), first);
  EXPECT_NE(draws(43), first);
}

TEST_F(RandomTest, FloatDrawsStayWithinTheirEnds) {
  random.Seed(7);
  struct Case {
    float a, b;
  };
  // Besides plain ranges there is one with its ends reversed, one of zero width that can only give
  // 3, and one whose width of 6e38 is more than a float can hold.
  const Case cases[] = {{0, 1}, {-2.5f, 4}, {5, -2}, {3, 3}, {-3e38f, 3e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Each starts at the opposite end, so the first draw replaces both.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = random.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range, not a corner of it (halves first: the widest span overflows).
    const float span = hi * 0.5f - lo * 0.5f;
    // span is half the width, so 2 percent of it is 1 percent of the range. For -2.5..4 it is
    // 3.25, and the lowest draw must be at most -2.435. About 200 of the 20000 draws should land
    // in that strip.
    EXPECT_LE(seenLo, lo + span * 0.02f);
    EXPECT_GE(seenHi, hi - span * 0.02f);
  }

  // Summed in double so that 100000 additions do not pile up rounding error. The mean of that many
  // uniform draws strays by about 0.001, well inside the 0.01 allowed.
  double sum = 0.0;
  for (int i = 0; i < 100000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
}

TEST_F(RandomTest, FloatDrawsReachBothEndsExactly) {
  // Value() is 0 or 1 once in 2^24 draws: find one of each, then replay the same steps through
  // Range, which must give exactly its ends there (in either argument order).
  constexpr std::uint64_t kSeed = 129;  // meets both ends within about a million draws
  random.Seed(kSeed);
  long zeroAt = -1, oneAt = -1;
  // Stops once both ends have been met. The limit of 2^28 draws is 16 times the expected wait for
  // one end, so a generator that never reaches an end fails the checks below and does not loop
  // forever.
  for (long i = 0; i < (1L << 28) && (zeroAt < 0 || oneAt < 0); ++i) {
    const float v = random.Value();
    if (v == 0.0f && zeroAt < 0) zeroAt = i;
    if (v == 1.0f && oneAt < 0) oneAt = i;
  }
  ASSERT_GE(zeroAt, 0) << "Value() never gave 0";
  ASSERT_GE(oneAt, 0) << "Value() never gave 1";

  // Seeds again and throws away the draws before the wanted one, so Range gets the very step on
  // which Value() gave 0 or 1. This relies on Range using the same single step as Value().
  const auto rangeAt = [this](long step, float a, float b) {
    random.Seed(kSeed);
    for (long i = 0; i < step; ++i) random.Value();
    return random.Range(a, b);
  };
  EXPECT_EQ(rangeAt(zeroAt, -2.5f, 4.0f), -2.5f);
  EXPECT_EQ(rangeAt(oneAt, -2.5f, 4.0f), 4.0f);
  // The high end comes out although it is the first argument, so a draw of 1 means the larger end
  // and not the second one.
  EXPECT_EQ(rangeAt(oneAt, 4.0f, -2.5f), 4.0f);
  EXPECT_EQ(rangeAt(oneAt, 0.1f, 0.7f), 0.7f);
  EXPECT_EQ(rangeAt(oneAt, -3e38f, 3e38f), 3e38f);  // b - a would overflow on the way
}

TEST_F(RandomTest, IntegerDrawsIncludeTheLowEndAndNeverTheHighEnd) {
  random.Seed(11);
  struct Case {
    int a, b;
  };
  const Case cases[] = {{0, 3}, {-2, 2}, {5, 6}, {10, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    // With the high end left out, a range holds b - a values: -2..2 gives -2, -1, 0 and 1. The
    // widest case has 7 values, so 2000 draws leave practically no chance of missing one.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.b - c.a)) << "some value never came up";
  }
  EXPECT_EQ(random.Range(4, 4), 4);
  // An empty or reversed integer range gives back its first argument. The float overload behaves
  // differently and accepts its ends in either order.
  EXPECT_EQ(random.Range(7, 2), 7);
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit in an int, so the range cannot be computed in
    // plain int arithmetic.
    const int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST_F(RandomTest, InsideUnitSphereFillsTheBall) {
  random.Seed(3);
  const int n = 20000;
  int outerShell = 0;
  Vec3 sum(0.0f);
  for (int i = 0; i < n; ++i) {
    const Vec3 p = random.InsideUnitSphere();
    const float length = glm::length(p);
    ASSERT_LE(length, 1.0f + 1e-6f);
    outerShell += length > 0.9f ? 1 : 0;
    sum += p;
  }
  // A uniform ball has 1 - 0.9^3 = 27.1% of its volume beyond r = 0.9; points bunched at the
  // centre (uniform radius) would give 10%.
  EXPECT_NEAR(static_cast<float>(outerShell) / n, 0.271f, 0.02f);
  // The mean point has to lie near the centre, which catches a ball filled more on one side. For
  // 20000 uniform points it is typically about 0.005 away.
  EXPECT_TRUE(glm::length(sum / static_cast<float>(n)) < 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Preference stores

class PreferenceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "endzone-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in the string it is given, so it needs a writable buffer, and
    // pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code form does not throw, so a folder that cannot be fully removed does not fail
    // the test.
    fs::remove_all(folder_, ignored);
  }

  // Makes the parent folders first, so a test can name a nested path straight away. The text goes
  // out by its length, so a NUL inside it does not cut it short.
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Gives an empty string when the file cannot be opened.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names come in no particular order, so a test that expects more than one compares them as a
  // set.
  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  // Looks at the first recorded message only, so it suits tests that expect a single warning or
  // have just cleared the log.
  static bool MentionsFile(const LogRecorder& log, const fs::path& file) {
    return !log.Lines().empty() && log.Lines().front().second.find(file.string()) != std::string::npos;
  }

  fs::path folder_;
  LogRecorder log_;
};

TEST_F(PreferenceFile, ValuesSurviveIntoANewStoreAsSortedJson) {
  const fs::path file = folder_ / "data" / "endzone" / "preferences.json";  // folders not made yet
  {
    // LevelNumber is set twice, Haptics is set and removed, and NeverSet is deleted without having
    // existed. Only LevelNumber and Coins may reach the file.
    FilePreferenceStore store(file);
    store.SetInt("LevelNumber", 7);
    store.SetInt("Coins", -3);
    store.SetInt("Haptics", 1);
    store.SetInt("LevelNumber", 8);
    store.DeleteKey("Haptics");
    store.DeleteKey("NeverSet");
  }
  const FilePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("LevelNumber"), 8);
  EXPECT_EQ(reopened.GetInt("Coins"), -3);
  EXPECT_FALSE(reopened.HasKey("Haptics"));
  EXPECT_EQ(reopened.GetInt("Haptics", 42), 42);

  // Plain JSON with the keys in order, so the file reads the same after every save.
  const auto document = nlohmann::ordered_json::parse(Read(file), nullptr, false);
  // ordered_json keeps the keys as the file has them, where plain json would sort them itself and
  // hide a wrong order. Parsing is told not to throw, so broken JSON shows up here as something
  // other than an object.
  ASSERT_TRUE(document.is_object());
  std::vector<std::string> keys;
  for (const auto& item : document.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Coins", "LevelNumber"}));
  EXPECT_EQ(document["LevelNumber"], 8);

  EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"preferences.json"}) << "a temporary was left";
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PreferenceFile, MissingFileReadsAsEmptyWithoutComplaint) {
  const FilePreferenceStore store(folder_ / "preferences.json");
  EXPECT_FALSE(store.HasKey("LevelNumber"));
  EXPECT_EQ(store.GetInt("LevelNumber", 1), 1);
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_TRUE(Entries(folder_).empty()) << "reading must not create the file";
}

TEST_F(PreferenceFile, AFileThatCannotBeReadReadsAsEmptyWarnsOnceAndIsNeverWrittenOver) {
  // Each holds the saved level 3 in a form the store cannot trust: this run plays from the
  // defaults, and the game's own first-frame save must not put level 1 over it.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const std::string level3 = R"({"LevelNumber": 3})";
  // The two oversized files are valid JSON followed by spaces, so their length alone is the reason
  // to refuse them. The array parses too, but it is not an object of keys.
  const Case cases[] = {
      {"unparsable", [](const fs::path& f) { Write(f, R"({"LevelNumber": 3)"); }},
      {"array", [](const fs::path& f) { Write(f, "[3]"); }},
      {"over 16 KiB", [&](const fs::path& f) { Write(f, level3 + std::string(FilePreferenceStore::kMaximumFileBytes, ' ')); }},
      {"1 MiB", [&](const fs::path& f) { Write(f, level3 + std::string(1 << 20, ' ')); }},
      {"directory", [](const fs::path& f) { fs::create_directories(f / "LevelNumber3"); }},
      {"garbage after a NUL", [&](const fs::path& f) { Write(f, level3 + std::string(1, '\0') + "garbage"); }},
      {"a key twice", [](const fs::path& f) { Write(f, R"({"LevelNumber": 3, "LevelNumber": 1})"); }},
      {"no read permission", [&](const fs::path& f) {
         Write(f, level3);
         fs::permissions(f, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    const fs::path file = folder_ / c.name / "preferences.json";
    c.make(file);
    if (std::string(c.name) == "no read permission" && ::access(file.c_str(), R_OK) == 0) continue;  // root reads all
    // Taken before the store opens, to compare with the bytes left after two changes. The
    // directory case has no bytes of its own, so it gets an empty string.
    const auto before = fs::is_regular_file(file) ? Read(file) : std::string();
    {
      FilePreferenceStore store(file);
      // From here on the store works in memory alone: changes can be read back but are not saved.
      EXPECT_FALSE(store.SavesToFile());
      EXPECT_EQ(store.GetInt("LevelNumber", -1), -1);
      store.SetInt("LevelNumber", 1);  // what the first frame does
      store.SetInt("LevelNumber", 2);  // and a win
      EXPECT_EQ(store.GetInt("LevelNumber"), 2) << "changes still hold for this run";
    }
    // The one warning comes from opening the file. The two SetInt calls add none, though neither
    // is saved.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log_.Lines().size(), 1u);
    EXPECT_TRUE(MentionsFile(log_, file));
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(Read(file), before);
    }
    EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"preferences.json"});
  }
}

TEST_F(PreferenceFile, AWarningNamesTheFileEscapedOnOneLine) {
  // A newline and an escape character are legal in a folder name on POSIX systems, and both would
  // reach the log through the path.
  const fs::path file = folder_ / "da\nta\x1b[2J" / "preferences.json";
  Write(file, "{not json");
  const FilePreferenceStore store(file);
  ASSERT_EQ(log_.Lines().size(), 1u);
  const std::string& warning = log_.Lines().front().second;
  // The warning must show the two characters in JSON's escaped form, a backslash with n and a
  // backslash with u001b. The doubled backslashes here are only C++ spelling.
  EXPECT_NE(warning.find("da\\nta\\u001b[2J/preferences.json"), std::string::npos) << warning;
  EXPECT_EQ(warning.find_first_of("\n\x1b"), std::string::npos) << warning;
}

TEST_F(PreferenceFile, ValuesOfAnotherKindAreKeptUnreadAndTheRestIsTrusted) {
  const fs::path file = folder_ / "preferences.json";
  // Only LevelNumber is an integer that fits. The others are two fractions, a string and
  // 2147483648, one more than the largest 32-bit int, which makes the 4 values the warning counts.
  Write(file, R"({"Coins": 1.5, "LevelNumber": 3, "Name": "x", "Volume": 0.5, "Wins": 2147483648})");
  {
    FilePreferenceStore store(file);
    EXPECT_TRUE(store.SavesToFile());
    EXPECT_EQ(store.GetInt("LevelNumber"), 3);
    EXPECT_FALSE(store.HasKey("Volume"));
    EXPECT_FALSE(store.HasKey("Wins"));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_NE(log_.Lines().front().second.find("4 value(s)"), std::string::npos) << log_.Lines().front().second;
    store.SetInt("Coins", 7);  // the game's own value replaces the one it could not read
    store.SetInt("LevelNumber", 1);
  }
  const auto saved = nlohmann::json::parse(Read(file));
  // Name, Volume and Wins come back unchanged although the store could not use them, so a save has
  // to carry unread values along. Both sides are parsed first, so spacing does not matter.
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"Coins": 7, "LevelNumber": 1, "Name": "x", "Volume": 0.5, "Wins": 2147483648})"));
}

TEST_F(PreferenceFile, AnEmptyFileWarnsAndTheFirstSaveReplacesIt) {
  const fs::path file = folder_ / "preferences.json";
  Write(file, "");
  {
    FilePreferenceStore store(file);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    // Unlike the other files that do not parse, an empty one holds nothing to lose, so the store
    // still saves over it.
    store.SetInt("LevelNumber", 2);
  }
  log_.Clear();
  EXPECT_EQ(FilePreferenceStore(file).GetInt("LevelNumber"), 2);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PreferenceFile, SizeCapLetsSixteenKibibytesThroughAndNotOneByteMore) {
  const std::string body = R"({"LevelNumber": 12})";
  // One size on each side of the limit. The 19 bytes of JSON are padded with newlines, which a
  // JSON parser skips, so only the length differs between the two runs.
  for (const std::size_t size : {FilePreferenceStore::kMaximumFileBytes, FilePreferenceStore::kMaximumFileBytes + 1}) {
    SCOPED_TRACE(size);
    log_.Clear();
    const fs::path file = folder_ / std::to_string(size) / "preferences.json";
    Write(file, body + std::string(size - body.size(), '\n'));
    ASSERT_EQ(fs::file_size(file), size);
    const FilePreferenceStore store(file);
    const bool fits = size <= FilePreferenceStore::kMaximumFileBytes;
    EXPECT_EQ(store.GetInt("LevelNumber", -1), fits ? 12 : -1);
    EXPECT_EQ(log_.Count(LogLevel::Warning), fits ? 0 : 1);
  }
}

TEST_F(PreferenceFile, FailedSaveWarnsAndKeepsTheValueForThisRun) {
  // A file where the folder should be: the folder cannot be made, every save fails.
  Write(folder_ / "data", "x");
  const fs::path file = folder_ / "data" / "preferences.json";
  FilePreferenceStore store(file);
  EXPECT_TRUE(log_.Lines().empty()) << "no file yet is no problem";
  // Opening was silent, so the warning counted next belongs to this save. The value is kept in
  // memory although nothing could be written.
  store.SetInt("LevelNumber", 9);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(MentionsFile(log_, file));
  EXPECT_EQ(store.GetInt("LevelNumber"), 9);
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"data"}) << "a temporary was left";
}

TEST_F(PreferenceFile, StoreTooBigToReadBackKeepsItsLastSave) {
  const fs::path file = folder_ / "preferences.json";
  FilePreferenceStore store(file);
  // Key i holds i; keep adding until the save that would not fit. Long names keep the number of
  // saves (each one an fsync) small.
  const auto key = [](int i) { return std::string(200, 'k') + std::to_string(i); };
  int last = -1;
  // The first warning marks the first save that did not fit, and last is then the key that caused
  // it. The bound of 200 ends the loop if no warning ever comes.
  while (log_.Lines().empty() && last < 200) {  // about 80 fit
    ++last;
    store.SetInt(key(last), last);
  }
  ASSERT_EQ(log_.Count(LogLevel::Warning), 1) << "the store never outgrew the file cap";
  EXPECT_TRUE(MentionsFile(log_, file));
  EXPECT_EQ(store.GetInt(key(last), -1), last);  // still there for this run

  log_.Clear();
  // The refused save must leave the previous file as it was. If key 80 were the first that did not
  // fit, the reopened store would hold 79 and lack 80.
  const FilePreferenceStore reopened(file);
  EXPECT_TRUE(log_.Lines().empty()) << "a file that cannot be read back was written";
  EXPECT_EQ(reopened.GetInt(key(last - 1), -1), last - 1);
  EXPECT_FALSE(reopened.HasKey(key(last)));
}

TEST_F(PreferenceFile, ALeftoverTemporaryFolderDoesNotBlockASave) {
  // What a crash of an older build could leave, and what once failed every later save.
  const fs::path file = folder_ / "preferences.json";
  fs::create_directories(folder_ / "preferences.json.tmp");
  FilePreferenceStore store(file);
  store.SetInt("LevelNumber", 2);
  store.SetInt("LevelNumber", 3);
  // The text after the arrows is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().second;
  EXPECT_EQ(FilePreferenceStore(file).GetInt("LevelNumber"), 3);
}

TEST_F(PreferenceFile, OpeningClearsTheTemporariesKilledSavesLeftAndNothingElse) {
  const fs::path file = folder_ / "preferences.json";
  // Both have the form of this store's own temporaries: the file's name, then .tmp- and six
  // letters or digits.
  const char* const abandoned[] = {"preferences.json.tmp-a1B2c3", "preferences.json.tmp-ZZZZZZ"};
  const char* const kept[] = {
      "preferences.json.tmp-a1B2c",    // too short for ours
      "preferences.json.tmp-a1B2c3d",  // too long
      "preferences.json.tmp-a1B2.3",   // not mkstemp's letters
      "other.json.tmp-a1B2c3",         // another file's
      "preferences.json.bak",
      "preferences.json.tmp-held00",   // a save in another instance is writing it now
  };
  // Cut off in the middle of a value, as a save killed while writing would leave it.
  for (const char* name : abandoned) Write(folder_ / name, "{\"LevelNumber\": ");
  for (const char* name : kept) Write(folder_ / name, "x");
  fs::create_directories(folder_ / "preferences.json.tmp-Folder");  // not a file: left alone
  // The name has the right form, so the lock alone protects this file. A flock belongs to one
  // opening of a file, so the store meets the conflict even though it runs in the same process.
  const int held = ::open((folder_ / "preferences.json.tmp-held00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const FilePreferenceStore store(file);
  ::close(held);
  // preferences.json is not in the expected set, so opening the store must not create it either.
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert("preferences.json.tmp-Folder");
  const std::vector<std::string> entries = Entries(folder_);
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expected);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PreferenceFile, InstancesSavingAtOnceLoseNoSave) {
  // Eight games on one file, each saving its own key as fast as it can. Each save is whole:
  // the file ends as one instance's last save, and no save failed on the way.
  constexpr int kInstances = 8;
  constexpr int kSavesEach = 25;
  const fs::path file = folder_ / "preferences.json";
  // Two pipes line the processes up. Each child writes one byte to ready once its store is open,
  // then waits on start until the parent closes the writing end.
  int start[2];
  int ready[2];
  ASSERT_EQ(::pipe(start), 0);
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<pid_t> children;
  for (int instance = 0; instance < kInstances; ++instance) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each child must close its copy of start's writing end. While any copy stays open, the read
    // below would not see the end of the pipe and the children would wait forever.
    if (child == 0) {
      // The child inherits this test's log recorder: its warnings count its failed saves.
      ::close(start[1]);
      ::close(ready[0]);
      FilePreferenceStore store(file);  // all open the file before any saves: each holds only its own key
      char go = 0;
      // Tries again when a signal interrupts the call. The value of the byte does not matter, only
      // that it arrives.
      while (::write(ready[1], &go, 1) < 0 && errno == EINTR) {
      }
      // Nothing is ever written to start, so this read returns 0 when the last writing end closes,
      // and that is the signal to go.
      while (::read(start[0], &go, 1) < 0 && errno == EINTR) {
      }
      // The exit below carries the number of warnings back as the status. Using _exit skips the
      // fixture's TearDown, so a child does not delete the folder the others are still saving
      // into.
      for (int save = 1; save <= kSavesEach; ++save) store.SetInt("Instance" + std::to_string(instance), save);
      ::_exit(log_.Count(LogLevel::Warning));
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(ready[1]);
  // Counts one byte from each child. A read of 0 means that every writing end has closed, so a
  // child died before reporting, and the loop stops instead of waiting for it.
  for (int opened = 0; opened < kInstances;) {  // every one has read the file
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    if (got > 0) ++opened;
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  ::close(ready[0]);
  ::close(start[1]);  // the end of the pipe starts them all at once
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False when a signal killed the child, in which case there is no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves in one instance";
  }
  const FilePreferenceStore reopened(file);
  EXPECT_TRUE(log_.Lines().empty());
  int keys = 0;
  for (int instance = 0; instance < kInstances; ++instance) {
    const std::string key = "Instance" + std::to_string(instance);
    // Which instance saves last is left to chance, so the loop looks for whichever key is there.
    // The last save of all is also that instance's final one, so its value has to be 25.
    if (!reopened.HasKey(key)) continue;
    ++keys;
    EXPECT_EQ(reopened.GetInt(key), kSavesEach);
  }
  EXPECT_EQ(keys, 1) << "the file is one instance's last save, whole";
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"preferences.json"}) << "a temporary was left";
}

TEST(Preferences, UseSwitchesTheStoreAndNullptrGoesBackToTheRuntimesOwn) {
  Runtime runtime;
  PreferenceStore& builtIn = Preferences::Store();
  // Before any call to Use, the store handed out is the very object the current runtime owns.
  EXPECT_EQ(&builtIn, &runtime.Preferences());
  builtIn.SetInt("LevelNumber", 2);

  MemoryPreferenceStore own;
  // Use takes the address and not a copy, so own has to outlive its use; the nullptr below gives
  // it up while it still exists.
  Preferences::Use(&own);
  EXPECT_EQ(&Preferences::Store(), &own);
  Preferences::Store().SetInt("LevelNumber", 5);
  EXPECT_EQ(own.GetInt("LevelNumber"), 5);

  Preferences::Use(nullptr);
  EXPECT_EQ(&Preferences::Store(), &builtIn);
  // Still 2: the 5 went to the other store and left this one alone.
  EXPECT_EQ(Preferences::Store().GetInt("LevelNumber"), 2);
  Runtime other;
  EXPECT_FALSE(other.Preferences().HasKey("LevelNumber")) << "each runtime starts with its own empty store";
}

// ---------------------------------------------------------------------------------------------
// Haptics

TEST(Haptics, PulsesCountAnnounceAndReachTheBackendOnlyWhileEnabled) {
  EventBus events;
  int announced = 0;
  // The comparison adds 1 or 0, so only events named Haptic are counted.
  events.AddListener([&announced](std::string_view name, const EventBus::Fields&) { announced += name == "Haptic"; });
  HapticsService haptics(events);
  EXPECT_TRUE(haptics.Enabled());
  int buzzes = 0;
  haptics.SetBackend([&buzzes] { ++buzzes; });

  haptics.Pulse();
  haptics.Pulse();
  // While disabled, a pulse has no effect at all: no count, no event and no call to the backend.
  haptics.SetEnabled(false);
  haptics.Pulse();
  EXPECT_EQ(haptics.PulseCount(), 2);
  EXPECT_EQ(buzzes, 2);
  EXPECT_EQ(announced, 2) << "a pulse not fired is not announced";

  haptics.SetEnabled(true);
  // An empty function removes the backend. The next pulse must still be counted and announced
  // without calling it.
  haptics.SetBackend({});
  haptics.Pulse();
  EXPECT_EQ(haptics.PulseCount(), 3);
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(buzzes, 2) << "the removed backend is not called";
}

TEST(EventBus, ListenersAddedOrRemovedDuringAnEventTakeEffectFromTheNext) {
  EventBus events;
  std::vector<std::string> heard;
  // 0 stands for not added yet, so the first listener adds the second one on the first event only.
  EventBus::ListenerId second = 0;
  const EventBus::ListenerId first = events.AddListener([&](std::string_view name, const EventBus::Fields&) {
    heard.push_back("first:" + std::string(name));
    if (second == 0) {
      second = events.AddListener(
          [&](std::string_view n, const EventBus::Fields&) { heard.push_back("second:" + std::string(n)); });
    }
  });
  events.Emit("A");
  // Added after the other two, so in B both have been called by the time it removes first. In C it
  // asks for the same removal again, which must do no harm.
  events.AddListener([&](std::string_view, const EventBus::Fields&) { events.RemoveListener(first); });
  events.Emit("B");
  events.Emit("C");
  // The second listener joins during A and is first heard in B. The first one is removed during B
  // and is missing from C.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:A", "first:B", "second:B", "second:C"}));
}

}  // namespace
}  // namespace engine
