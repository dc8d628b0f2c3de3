/*
 * Starts the built program as a child process and judges it only from outside: its exit status,
 * its stdout and stderr, and the files it leaves. Each test writes its inputs into a TempFolder of
 * its own and hands that folder to RunEndzone, so no test depends on another. The statuses
 * expected are 0 for a run that did as asked, 2 for arguments or files that are refused, and 3 for
 * a script wait that times out. Events are read from stdout, error messages and statistics from
 * stderr.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "content/LevelScene.h"
#include "play/PlaySupport.h"

// The real program, run as a person or a script would run it.

namespace play_tests {
namespace {

TEST(Executable, BadFlagsAndFilesEndWithOneLineOnStderrAndStatusTwo) {
  TempFolder folder;
  const std::string prefs = (folder.Path() / "prefs").string();
  // Well-formed JSON whose tap has one coordinate instead of two, so the refusal has to come from
  // reading the step, not from parsing the file.
  const std::string badJson = folder.Write("bad.json", "{\"steps\": [{\"tap\": [1]}]}").string();
  const std::string notJson = folder.Write("level.json", "layers: none").string();
  const std::string aFile = folder.Write("file.txt", "x").string();
  // 50,000 objects deep, some 300 KiB: once a crash (status 139) in the copy of "where".
  std::string deep = R"({"steps": [{"waitFor": "X", "where": )";
  // Each round opens one object; the next line closes all 50,000, then the step, the steps array
  // and the root. The text stays valid JSON, which leaves its depth as the only thing to refuse.
  for (int i = 0; i < 50000; ++i) deep += "{\"a\": ";
  deep += "1" + std::string(50000, '}') + "}]}";
  const std::string deepScript = folder.Write("deep.json", deep).string();
  // The same depth built from arrays in a content file, so the limit is checked for --content as
  // well as for --script.
  const std::string deepContent = folder.Write("deep-level.json", "{\"layers\": " + std::string(50000, '[') +
                                                                     std::string(50000, ']') + "}").string();
  // An optional key misspelt: once read as absent, so the camera silently kept its default.
  nlohmann::json typo = nlohmann::json::parse(content::EmbeddedLevelJson());
  // The value is copied before the right key is erased: the other way round, operator[] would
  // create the missing key again with null. Only the name is wrong, the value stays valid.
  typo["cameras"]["event"]["blendInSecond"] = typo["cameras"]["event"]["blendInSeconds"];
  typo["cameras"]["event"].erase("blendInSeconds");
  const std::string typoContent = folder.Write("typo-level.json", typo.dump()).string();
  // Each message is a fragment that must occur somewhere in the error line, so the wording around
  // it may change freely.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--headless", "--speed", "2"}, "unknown flag '--speed'"},
      {{"--headless", "--frames", "ten"}, "--frames takes a whole number"},
      {{"--headless", "--script", (folder.Path() / "missing.json").string()}, "--script"},
      {{"--headless", "--script", folder.Path().string()}, "not a regular file"},
      {{"--headless", "--script", badJson}, "step 1: \"tap\": a screen point is [x, y] in pixels"},
      {{"--headless", "--content", notJson}, "--content"},
      {{"--headless", "--screenshot", (folder.Path() / "no" / "shot.png").string()}, "does not exist"},
      {{"--headless", "--prefs", aFile}, "is not a folder"},
      {{"--headless", "--script", deepScript}, "deep.json: arrays and objects nested deeper than 16"},
      {{"--headless", "--content", deepContent}, "deep-level.json: arrays and objects nested deeper than 16"},
      {{"--headless", "--content", typoContent},
       "typo-level.json: cameras.event.blendInSecond: no such key (did you mean cameras.event.blendInSeconds?)"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunEndzone(c.arguments, folder);
    EXPECT_EQ(run.status, 2) << c.message << "\n" << run.err;
    // Exactly one line: a usage text or a second, follow-on error would fail here.
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(Executable, HelpListsTheFlagsAndSucceeds) {
  TempFolder folder;
  const ProgramRun run = RunEndzone({"--help"}, folder);
  EXPECT_EQ(run.status, 0);
  // This list is kept by hand, so a new flag's help goes unchecked until the flag is added here.
  for (const char* flag : {"--headless", "--frames", "--seed", "--prefs", "--level", "--script", "--events",
                           "--screenshot", "--render", "--size", "--content", "--stats", "--record", "--fixed-frames"}) {
    EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
  }
}

TEST(Executable, EventsAreOneJsonObjectPerLineStartingWithTheSceneLoad) {
  TempFolder folder;
  const std::string script = folder.Write("script.json", R"({"steps": [{"wait": 0.1}]})").string();
  const ProgramRun run = RunEndzone(
      {"--headless", "--events", "--script", script, "--prefs", (folder.Path() / "prefs").string()}, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // The false turns exceptions off: a line that does not parse gives a discarded value, which is
    // not an object, and the assertion below then prints that line.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    EXPECT_TRUE(event["frame"].is_number_integer()) << line;
    EXPECT_TRUE(event["time"].is_number()) << line;
    EXPECT_TRUE(event["realtime"].is_number()) << line;
    EXPECT_TRUE(event["event"].is_string()) << line;
  }
  const nlohmann::json first = nlohmann::json::parse(lines.front());
  EXPECT_EQ(first["event"], "SceneLoad");
  EXPECT_EQ(first["index"], 0);
  EXPECT_EQ(first["frame"], 0) << "the scene loads before the first frame";
  // Checked on the raw text, since a parsed nlohmann::json object sorts its keys and loses their
  // order in the line. Searching back from position 0 can match only at the very start.
  EXPECT_EQ(lines.front().rfind("{\"frame\":", 0), 0u) << "the frame leads the line";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs")) << "the preferences folder is made";
  // The analytics and social stand-ins keep their logs beside the preferences.
  EXPECT_EQ(ReadFile(folder.Path() / "prefs" / "analytics.log"), "initialise\n");
  // Both logs are compared whole, so one more entry in this short run would fail the test.
  EXPECT_EQ(ReadFile(folder.Path() / "prefs" / "social.log"), "initialise\n");
}

TEST(Executable, ATimedOutWaitForEndsTheRunWithStatusThree) {
  TempFolder folder;
  const std::string script = folder.Write("script.json", R"({"steps": [{"waitFor": "Touchdown", "timeout": 0.5}]})").string();
  const ProgramRun run =
      RunEndzone({"--headless", "--script", script, "--prefs", (folder.Path() / "prefs").string()}, folder);
  EXPECT_EQ(run.status, 3);
  // Steps are counted from 1 in the message, as in the bad tap's error above.
  EXPECT_NE(run.err.find("script step 1 (waitFor): no event \"Touchdown\" came within 0.5 s"), std::string::npos)
      << run.err;
}

TEST(Executable, HeadlessScreenshotIsAPngOfTheAskedSizeAndStatsComeAtExit) {
  TempFolder folder;
  const std::filesystem::path shot = folder.Path() / "shot.png";
  // Width and height differ so that an image with the two swapped would fail.
  const ProgramRun run = RunEndzone({"--headless", "--frames", "3", "--size", "200x300", "--screenshot", shot.string(),
                                     "--stats", "--prefs", (folder.Path() / "prefs").string()},
                                    folder);
  ASSERT_EQ(run.status, 0) << run.err;
  int width = 0, height = 0, channels = 0;
  const std::string png = ReadFile(shot);
  // The size is passed along because PNG data contains zero bytes. The last argument asks for
  // three channels per pixel in the decoded data, while channels receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "not a PNG";
  stbi_image_free(pixels);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 300);
  // Only the labels of the timings and of the memory figure are matched, as their values vary from
  // run to run; the frame counts are fixed by --frames 3.
  for (const char* figure : {"stats: frames 3 (drawn 3)", "stats: simulation ms p50", "stats: render ms p50",
                             "stats: peak resident memory"}) {
    EXPECT_NE(run.err.find(figure), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("GL_RENDERER"), std::string::npos) << "start-up names the GL driver";
}

}  // namespace
}  // namespace play_tests
