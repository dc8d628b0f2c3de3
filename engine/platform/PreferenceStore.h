#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// Integer settings and progress kept between runs, keyed by name.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  /// True when `key` holds a value.
  virtual bool HasKey(std::string_view key) const = 0;
  /// The value of `key`, or `fallback` when it holds none.
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  /// Stores `value` under `key` (kept from now on).
  virtual void SetInt(std::string_view key, int value) = 0;
  /// Removes `key`; no effect when it holds no value.
  virtual void DeleteKey(std::string_view key) = 0;
};

/// A store that lives only as long as the object: the default store and the one tests use.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  void SetInt(std::string_view key, int value) override;
  void DeleteKey(std::string_view key) override;

 private:
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
