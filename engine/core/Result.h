#pragma once
#include <string>
#include <utility>
#include <variant>

namespace engine {

/// Why an operation failed: one line for a person (stderr, the log), naming what was wrong and
/// where ("content/level.json: key \"field.sections\" must be 4 to 8").
struct Error {
  std::string message;
};

/// The outcome of a fallible engine or app operation: a value, or the Error that kept it from
/// being made. The one shape every such operation returns, so callers test and report alike:
///   auto file = ReadUserFile(path, limit);
///   if (file.HasError()) return Refuse(file.GetError().message);
///   Use(file.Value());
template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool HasError() const { return state_.index() == 1; }
  explicit operator bool() const { return !HasError(); }
  /// The value; only when there is no error.
  T& Value() & { return std::get<0>(state_); }
  const T& Value() const& { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  /// The error; only when there is one.
  const Error& GetError() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

/// A fallible operation that makes nothing: success, or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool HasError() const { return failed_; }
  explicit operator bool() const { return !failed_; }
  const Error& GetError() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace engine
