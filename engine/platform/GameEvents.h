#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/platform/EventBus.h"

namespace engine {

/// The current runtime's event bus (see EventBus), for code that has no runtime at hand.
/// Calling these with no runtime alive is a programming error and aborts.
namespace GameEvents {

using Fields = EventBus::Fields;
using Listener = EventBus::Listener;
using ListenerId = EventBus::ListenerId;

/// Adds a listener to the current runtime's bus until removed; returns its id.
ListenerId AddListener(Listener listener);
/// Removes a listener from the current runtime's bus; unknown ids are ignored.
void RemoveListener(ListenerId id);
/// One field of an event as the emitter writes it, `{"key", value}`: a number, a truth value
/// or a text. It holds what it was given (a text as a view) and makes no JSON, so an event
/// that nobody hears costs no allocation. Lives only as long as the Emit call it is written in.
struct Field {
  using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string_view>;

  template <class T>
  Field(std::string_view fieldKey, const T& fieldValue) : key(fieldKey), value(ValueOf(fieldValue)) {}

  std::string_view key;
  Value value;

 private:
  template <class T>
  static Value ValueOf(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      return static_cast<std::int64_t>(v);
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<std::uint64_t>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(v);
    } else {
      return std::string_view(v);
    }
  }
};

/// Tells the listeners of the current runtime that hear `name`, with `fields` made into a JSON
/// object only when one does (the bus's Wants).
void Emit(std::string_view name, std::initializer_list<Field> fields = {});

}  // namespace GameEvents
}  // namespace engine
