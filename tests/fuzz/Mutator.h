#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

/// Makes new inputs from old ones for the short fuzz runs: byte-level edits (flips, inserts,
/// deletes, splices with another input) and, when the input parses as JSON, edits of one value
/// (a number pushed past a float's range, a wrong type, an empty or deeply nested container, a
/// long text), which reach the checks behind the parser far more often than bytes do.
class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  /// A variation of `input`; `others` (may be empty) lends pieces for splices.
  std::string Mutate(const std::string& input, const std::vector<std::string>& others);

 private:
  std::string MutateBytes(std::string input, const std::vector<std::string>& others);
  /// Empty when `input` is not JSON.
  std::string MutateJson(const std::string& input);
  std::size_t Below(std::size_t bound);

  std::mt19937_64 random_;
};

}  // namespace fuzz
