// The fuzz targets' own driver for the test suite, where libFuzzer is not linked: it feeds every
// corpus file to the target, then a fixed number of seeded variations of them, so a run in CI is
// short, the same on every machine, and a failure replays exactly from its seed and run number.
// For open-ended, coverage-guided fuzzing build the same targets with libFuzzer (tools/fuzz).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/Mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: fuzz_TARGET [--runs N] [--seed S] [--save FILE] CORPUS...\n"
               "  CORPUS: files or folders of inputs; each is run, then N seeded variations\n"
               "  --save FILE: write each variation to FILE before running it (the last one\n"
               "               written is the input that crashed)\n");
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  std::uint64_t seed = 1;
  std::string saveFile;
  std::vector<std::filesystem::path> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--runs" || arg == "--seed" || arg == "--save") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--runs") runs = std::strtol(value.c_str(), nullptr, 10);
      else if (arg == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
      else saveFile = value;
    } else if (!arg.empty() && arg[0] == '-') {
      Usage();
      return 2;
    } else {
      paths.emplace_back(arg);
    }
  }
  std::vector<std::string> corpus;
  for (const auto& path : paths) {
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());  // directory order differs between machines
      for (const auto& file : files) corpus.push_back(ReadFile(file));
    } else if (std::filesystem::is_regular_file(path)) {
      corpus.push_back(ReadFile(path));
    } else {
      std::fprintf(stderr, "fuzz: no such corpus file or folder: %s\n", path.c_str());
      return 2;
    }
  }
  if (corpus.empty()) {
    Usage();
    return 2;
  }

  for (const std::string& input : corpus) Run(input);
  fuzz::Mutator mutator(seed);
  std::string input;
  for (long run = 0; run < runs; ++run) {
    // Half the time keep mutating the last variation, so edits pile up; else start afresh.
    if (run % 2 == 0 || input.empty()) input = corpus[static_cast<std::size_t>(run / 2) % corpus.size()];
    input = mutator.Mutate(input, corpus);
    if (!saveFile.empty()) std::ofstream(saveFile, std::ios::binary | std::ios::trunc) << input;
    Run(input);
  }
  std::printf("fuzz: %zu corpus inputs and %ld variations (seed %llu) passed\n", corpus.size(), runs,
              static_cast<unsigned long long>(seed));
  return 0;
}
