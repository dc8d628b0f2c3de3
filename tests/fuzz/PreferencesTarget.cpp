// Fuzz target: the preference file. A JSON object gives back every 32-bit integer it holds and
// a save after reading it reads back; any other file reads as empty and is never written over.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/FilePreferenceStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShallowJson.h"
#include "fuzz/FuzzCheck.h"

namespace {

// One folder per process, so fuzzing in parallel never shares a file; in memory where the
// machine offers it, since every save waits for the disk.
const std::filesystem::path& ScratchFile() {
  static const std::filesystem::path file = [] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const auto base = std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    const auto folder = base / ("endzone-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    static const std::filesystem::path made = folder;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return folder / "preferences.json";
  }();
  return file;
}

bool IsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT32_MAX;
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number >= INT32_MIN && number <= INT32_MAX;
}

// What a faithful reader makes of `text`: the object it holds, or nothing when it cannot be read.
bool IsReadable(const std::string& text, nlohmann::json& out) {
  if (text.empty() || text.size() > engine::FilePreferenceStore::kMaximumFileBytes) return false;
  auto parsed = engine::ParseShallowJson(text);
  if (parsed.HasError() || !parsed.Value().is_object()) return false;
  out = std::move(parsed).Value();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The store warns about every file that is not ours: thousands of lines nobody reads.
  static engine::Runtime quiet;
  quiet.logSink = [](engine::LogLevel, std::string_view) {};
  const engine::Runtime::CurrentScope scope = quiet.MakeCurrent();
  const std::filesystem::path& file = ScratchFile();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  nlohmann::json expected;
  const bool readable = IsReadable(text, expected);
  {
    engine::FilePreferenceStore store(file);
    FUZZ_CHECK(store.SavesToFile() == (readable || text.empty()), "a file was trusted wrongly");
    for (const auto& [key, value] : expected.items()) {
      if (IsInt32(value)) {
        FUZZ_CHECK(store.HasKey(key) && store.GetInt(key) == value.get<int>(), "a value of a readable file was lost");
      } else {
        FUZZ_CHECK(!store.HasKey(key), "a value that is no 32-bit integer was read as one");
      }
    }
    if (!readable) FUZZ_CHECK(!store.HasKey("LevelNumber"), "a file that cannot be read was half trusted");
    store.SetInt("LevelNumber", 3);
  }
  if (!readable && !text.empty()) {
    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(after == text, "a file that could not be read was written over");
    return 0;
  }
  // A save that would outgrow the file's cap is refused (and says so): nothing to read back then.
  nlohmann::json saved = readable ? expected : nlohmann::json::object();
  saved["LevelNumber"] = 3;
  if (saved.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).size() + 1 >
      engine::FilePreferenceStore::kMaximumFileBytes) {
    return 0;
  }
  engine::FilePreferenceStore reread(file);
  FUZZ_CHECK(reread.GetInt("LevelNumber", -1) == 3, "a save did not read back");
  for (const auto& [key, value] : expected.items()) {
    if (key == "LevelNumber" || !IsInt32(value)) continue;
    FUZZ_CHECK(reread.GetInt(key, value.get<int>() ^ 1) == value.get<int>(), "a save lost another value");
  }
  return 0;
}
