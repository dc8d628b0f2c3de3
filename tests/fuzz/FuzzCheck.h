#pragma once
#include <cstdio>
#include <cstdlib>

/// A property a fuzz target insists on: when it fails, the input is a finding, so the run ends
/// the way a crash does (libFuzzer then keeps the input; the short driver's --save file holds it).
#define FUZZ_CHECK(condition, what)                                          \
  do {                                                                       \
    if (!(condition)) {                                                      \
      std::fprintf(stderr, "fuzz: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (false)
