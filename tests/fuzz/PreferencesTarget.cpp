// Fuzz target: the preference file. A file is read whole or not at all: when it is a flat object of
// 32-bit integers every value comes back as written, otherwise the store starts empty; and a save
// after reading it always reads back, whatever the file held before.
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

// What a faithful reader makes of `text`: its integers, or nothing when any of it is not ours.
bool IsOurs(const std::string& text, nlohmann::json& out) {
  if (text.size() > engine::FilePreferenceStore::kMaximumFileBytes) return false;
  auto parsed = engine::ParseShallowJson(text);
  if (parsed.HasError() || !parsed.Value().is_object()) return false;
  for (const auto& [key, value] : parsed.Value().items()) {
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > INT32_MAX : !value.is_number_integer()) return false;
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      const std::int64_t number = value.get<std::int64_t>();
      if (number < INT32_MIN || number > INT32_MAX) return false;
    }
  }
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
  const bool ours = IsOurs(text, expected);
  {
    engine::FilePreferenceStore store(file);
    if (ours) {
      for (const auto& [key, value] : expected.items()) {
        FUZZ_CHECK(store.HasKey(key) && store.GetInt(key) == value.get<int>(), "a value of our own file was lost");
      }
    } else {
      FUZZ_CHECK(!store.HasKey("LevelNumber"), "a file that is not ours was half trusted");
    }
    store.SetInt("LevelNumber", 3);
  }
  // A save that would outgrow the file's cap is refused (and says so): nothing to read back then.
  nlohmann::json saved = ours ? expected : nlohmann::json::object();
  saved["LevelNumber"] = 3;
  if (saved.dump(2).size() + 1 > engine::FilePreferenceStore::kMaximumFileBytes) return 0;
  engine::FilePreferenceStore reread(file);
  FUZZ_CHECK(reread.GetInt("LevelNumber", -1) == 3, "a save did not read back");
  if (ours) {
    for (const auto& [key, value] : expected.items()) {
      if (key == "LevelNumber") continue;
      FUZZ_CHECK(reread.GetInt(key, value.get<int>() ^ 1) == value.get<int>(), "a save lost another value");
    }
  }
  return 0;
}
