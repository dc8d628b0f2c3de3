/*
 * Runs the app core through app::RunApp, either headless with a script or a frame limit, or in a
 * window on SDL's offscreen driver. Each test hands over hooks that build a small scene, and
 * components in that scene append what they observe to vectors owned by the test. RunApp blocks
 * until the run ends, so the assertions read those vectors afterwards, when the scene's components
 * have done their work. Pointers and flags on a component are set while the scene is built, before
 * its first Update. Windowed runs are steered from inside: a component pushes SDL events during
 * one frame and the app picks them up before the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include "app/App.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameEvents.h"
#include "engine/platform/Preferences.h"
#include "play/PlaySupport.h"
#include "engine/core/Runtime.h"

// The app core run in-process on a tiny field of our own: a camera above it, a runner at the
// near end and a touchdown zone at the far end, and a component that writes down what the game
// sees each frame.

namespace play_tests {
namespace {

using engine::Vec2;
using engine::Vec3;

// Touches and projected field points are taken in the same frame, so a test can compare a finger
// with the runner or the touchdown zone as the camera showed them at that moment.
struct SeenFrame {
  long frame = 0;
  std::vector<engine::Touch> touches;
  Vec2 runnerPixel{0.0f};
  Vec2 touchdownPixel{0.0f};
};

class FrameRecorder final : public engine::Component {
 public:
  // Borrowed from the test, which must outlive the run. Update writes through it without a null
  // check, so it has to be set while the scene is built.
  std::vector<SeenFrame>* seen = nullptr;
  // Frames count from 1, so -1 matches none and no Kickoff is sent.
  long emitKickoffAtFrame = -1;

 protected:
  void Update() override {
    engine::Scene& s = scene();
    // The camera and both named objects are used unchecked, so a scene that lacks one of them must
    // keep this component disabled.
    const engine::Camera* camera = engine::Camera::Main(s);
    SeenFrame frame{Time().FrameCount(), GetInput().Touches()};
    frame.runnerPixel = Vec2(camera->WorldToScreenPoint(s.Find("Runner")->transform().Position()));
    frame.touchdownPixel = Vec2(camera->WorldToScreenPoint(s.Find("TouchDown_FINAL_")->transform().Position()));
    seen->push_back(frame);
    // Emitted from within the frame, so the event carries this frame's number and a script waiting
    // for it can act from the next frame on.
    if (Time().FrameCount() == emitKickoffAtFrame) engine::GameEvents::Emit("Kickoff", {{"down", 1}});
  }
};

// Plays the window system's part from inside the game: pushes SDL events at chosen frames.
class WindowEvents final : public engine::Component {
 public:
  std::vector<std::string>* heard = nullptr;

 protected:
  void Update() override {
    const long frame = Time().FrameCount();
    // Frames before 6 leave a line only if they bring a touch or a pause. From 6 on each frame
    // reports itself, so a run that went on after the quit event would show up as an extra "frame
    // 7 ran".
    if (frame >= 6) heard->push_back("frame " + std::to_string(frame) + " ran");
    for (const engine::Touch& touch : GetInput().Touches()) {
      heard->push_back("frame " + std::to_string(frame) + " touch " + std::to_string(static_cast<int>(touch.phase)));
    }
    SDL_Event event{};
    // Events pushed in Update wait in SDL's queue until the frame is over: this finger, put down
    // in frame 2, is first seen as a touch in frame 3. Finger coordinates are fractions of the
    // window, so 0.5 is its middle.
    if (frame == 2) {
      event.type = SDL_FINGERDOWN;
      event.tfinger.touchId = 1;
      event.tfinger.x = event.tfinger.y = 0.5f;
      SDL_PushEvent(&event);
    } else if (frame == 4) {
      // The finger is still down here and no lift is ever pushed, so the losing of focus is what
      // has to end its touch.
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&event);
      // SDL_PushEvent copies the event into the queue, so the same struct can be changed and
      // pushed again.
      event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      SDL_PushEvent(&event);
    } else if (frame == 6) {
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);
    }
  }
  // Called between frames, while the counter still shows the frame that has just run; that is why
  // both focus changes of frame 4 are noted under 4.
  void OnApplicationPause(bool paused) override {
    heard->push_back("frame " + std::to_string(Time().FrameCount()) + (paused ? " paused" : " resumed"));
  }
};

// Moves the mouse as a finger on chosen frames (SDL's mouse-as-touch events, as the window
// sends them), and writes down the touches every frame brings.
class MousePlay final : public engine::Component {
 public:
  bool drive = false;  // push the events (the windowed run); a replay only watches
  std::vector<std::pair<long, std::vector<engine::Touch>>>* seen = nullptr;

 protected:
  void Update() override {
    const long frame = Time().FrameCount();
    // Frames without touches are stored too, as empty lists, so entry i of the played run and
    // entry i of the replay can be compared directly.
    seen->emplace_back(frame, GetInput().Touches());
    if (!drive) return;
    // The mouse's touch id marks these as fingers that SDL made from the mouse, not as fingers on
    // a touch screen.
    const auto push = [](Uint32 type, float x, float y) {
      SDL_Event event{};
      event.type = type;
      event.tfinger.touchId = SDL_MOUSE_TOUCHID;
      event.tfinger.x = x;
      event.tfinger.y = y;
      SDL_PushEvent(&event);
    };
    if (frame == 3) push(SDL_FINGERDOWN, 0.5f, 0.8f);
    // Six moves, from (0.47, 0.73) in frame 4 to (0.32, 0.38) in frame 9. Nothing is pushed in
    // frames 10 and 11, so the finger rests there before it lifts in frame 12 at that same last
    // point.
    if (frame >= 4 && frame <= 9) push(SDL_FINGERMOTION, 0.5f - 0.03f * (frame - 3), 0.8f - 0.07f * (frame - 3));
    if (frame == 12) push(SDL_FINGERUP, 0.32f, 0.38f);
    if (frame == 20) {
      push(SDL_FINGERDOWN, 0.7f, 0.2f);  // a quick tap: down and up between two frames
      push(SDL_FINGERUP, 0.7f, 0.2f);
    }
    if (frame == 26) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
};

// Grows the window past the largest screen on frame 2, as a person dragging its corner can, and
// writes down the screen the game draws each frame; closes the window after frame 4.
class WindowGrower final : public engine::Component {
 public:
  std::vector<engine::Runtime::Screen>* screens = nullptr;

 protected:
  void Update() override {
    // Noted before the resize below, so the entry for frame 2 still holds the old size. Closing
    // only after frame 4 gives the new size time to arrive.
    screens->push_back(engine::Runtime::Current().screen);
    if (Time().FrameCount() == 2) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 12000, 96);
    if (Time().FrameCount() == 4) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
};

// Holds what the scene components and the app's hooks write during a run. These vectors are not
// cleared between runs, but gtest builds a new fixture for each test.
class AppRunTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> flags, bool withRunner = true) {
    flags.push_back("--prefs");
    flags.push_back((folder.Path() / "prefs").string());
    // The views point into the strings of flags, so they are made after the last push_back, which
    // could move those strings, and flags stays alive through the parsing.
    std::vector<std::string_view> views(flags.begin(), flags.end());
    auto parsed = app::ParseArguments(views);
    if (parsed.HasError()) ADD_FAILURE() << parsed.GetError().message;
    app::AppHooks hooks;
    hooks.registerScenes = [this, withRunner](engine::SceneManager& scenes) {
      scenes.Register(0, "Field", [this, withRunner](engine::Scene& scene) {
        engine::GameObject* camera = scene.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        // Above and behind the near end, looking at mid-field, so points farther up the field land
        // higher on the screen. The scripted route test relies on that.
        camera->transform().SetPosition(Vec3(0.0f, 30.0f, -12.0f));
        camera->transform().LookAt(Vec3(0.0f, 2.0f, 12.0f));
        camera->AddComponent<engine::Camera>();
        if (withRunner) scene.CreateObject("Runner")->transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
        scene.CreateObject("TouchDown_FINAL_")->transform().SetPosition(Vec3(4.0f, 2.0f, 25.0f));
        auto* recorder = scene.CreateObject("Recorder")->AddComponent<FrameRecorder>();
        recorder->seen = &seen;
        recorder->emitKickoffAtFrame = emitKickoffAtFrame;
        // Without a runner the recorder's Update would dereference a failed lookup.
        if (!withRunner) recorder->SetEnabled(false);
      });
    };
    // The hook receives a view, so the line is copied into a string of the test's own.
    hooks.writeEvent = [this](std::string_view line) { events.emplace_back(line); };
    hooks.writeError = [this](std::string_view line) { errors.emplace_back(line); };
    return app::RunApp(parsed.Value(), hooks);
  }

  std::string Script(const std::string& json) { return folder.Write("script.json", json).string(); }

  /// A windowed run of at most 100 frames on SDL's offscreen driver, in a scene of a camera and
  /// what `build` adds.
  int RunInWindow(const std::function<void(engine::Scene&)>& build, app::ScreenSize size = {}) {
    // Override priority makes the hint win over an SDL_VIDEODRIVER set in the environment. Hints
    // belong to the process and outlast the run, so it is set again afterwards.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    app::AppHooks hooks;
    hooks.registerScenes = [&build](engine::SceneManager& scenes) {
      scenes.Register(0, "Window", [&build](engine::Scene& scene) {
        scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        build(scene);
      });
    };
    hooks.writeError = [this](std::string_view line) { errors.emplace_back(line); };
    app::AppOptions options;
    options.prefsFolder = folder.Path() / "prefs";
    options.size = size;
    // A bound for a run whose quit event goes unheard. Reaching a frame limit also returns
    // kExitDone, so tests must check the recorded frames as well as the status to know that the
    // window's closing ended the run.
    options.frames = 100;
    const int status = app::RunApp(options, hooks);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_OVERRIDE);
    return status;
  }

  TempFolder folder;
  std::vector<SeenFrame> seen;
  std::vector<std::string> events;
  std::vector<std::string> errors;
  // Copied into the recorder when the scene is built, so set it before calling Run.
  long emitKickoffAtFrame = -1;
};

// Headless frames last 1/60 s, so a stroke of 0.5 s gives 30 moves, and with the began and ended
// frames 32 in all.
TEST_F(AppRunTest, AScriptedRouteReachesTheGameAsTouchRecordsInTheFrameTheyAreMade) {
  const int status = Run({"--headless", "--script", Script(R"({"steps": [
      {"draw": ["runner", [0, 12], "touchdown"], "seconds": 0.5}]})")});
  ASSERT_EQ(status, app::kExitDone);
  ASSERT_EQ(seen.size(), 32u) << "the run ends with the script: began, 30 moved, ended";

  EXPECT_EQ(seen.front().frame, 1) << "the finger is down in the very first frame";
  ASSERT_EQ(seen.front().touches.size(), 1u);
  const engine::Touch& began = seen.front().touches[0];
  EXPECT_EQ(began.phase, engine::TouchPhase::Began);
  EXPECT_NEAR(began.position.x, seen.front().runnerPixel.x, 0.5f);
  EXPECT_NEAR(began.position.y, seen.front().runnerPixel.y, 0.5f);

  // Leaves out the first and last entries, which are the began and the ended frame.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    ASSERT_EQ(seen[i].touches.size(), 1u) << "frame " << seen[i].frame;
    EXPECT_EQ(seen[i].touches[0].phase, engine::TouchPhase::Moved) << "frame " << seen[i].frame;
    EXPECT_GT(seen[i].touches[0].position.y, seen[i - 1].touches[0].position.y) << "up the field, towards the far end";
  }
  const engine::Touch& ended = seen.back().touches[0];
  EXPECT_EQ(ended.phase, engine::TouchPhase::Ended);
  EXPECT_NEAR(ended.position.x, seen.back().touchdownPixel.x, 0.5f);
  EXPECT_NEAR(ended.position.y, seen.back().touchdownPixel.y, 0.5f);
  EXPECT_EQ(seen[seen.size() - 2].touches[0].position, ended.position) << "the last move reaches the zone";
}

TEST_F(AppRunTest, WaitForHearsTheGamesEventsAndTheEventLinesCarryFrameAndTimes) {
  emitKickoffAtFrame = 10;
  const int status = Run({"--headless", "--events", "--script", Script(R"({"steps": [
      {"waitFor": "SceneLoad", "where": {"index": 0}},
      {"waitFor": "Kickoff", "where": {"down": 1}, "timeout": 2},
      {"tap": [100, 200]}]})")});
  ASSERT_EQ(status, app::kExitDone) << (errors.empty() ? "" : errors.front());
  // Kickoff is emitted in frame 10 and the tap begins in frame 11. Entry 0 is frame 1, so that is
  // seen[10].
  ASSERT_EQ(seen.size(), 12u) << "ten frames of waiting, then the tap's two";
  EXPECT_EQ(seen[10].touches.at(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(seen[10].touches.at(0).position, Vec2(100.0f, 200.0f));

  // The scene load that the script's first step waits for comes first, then the Kickoff.
  ASSERT_EQ(events.size(), 2u);
  const nlohmann::json kickoff = nlohmann::json::parse(events[1]);
  EXPECT_EQ(kickoff["event"], "Kickoff");
  EXPECT_EQ(kickoff["down"], 1);
  EXPECT_EQ(kickoff["frame"], 10);
  EXPECT_NEAR(kickoff["time"].get<double>(), 10.0 / 60.0, 1e-4);
  EXPECT_NEAR(kickoff["realtime"].get<double>(), 10.0 / 60.0, 1e-4);
}

// The error counts steps from 1, so the draw after the wait is step 2.
TEST_F(AppRunTest, ARouteFromAnAbsentRunnerFailsTheRunWithStatusThree) {
  const int status = Run({"--headless", "--script", Script(R"({"steps": [{"wait": 0.1}, {"draw": ["runner", "touchdown"]}]})")},
                         /*withRunner=*/false);
  EXPECT_EQ(status, app::kExitScriptFailed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "endzone: script step 2 (draw): the route point \"runner\" is not in the scene");
}

// A windowed run on SDL's offscreen driver: real frames, window events and all.
TEST_F(AppRunTest, WindowFocusReachesThePauseHookCancelsHeldFingersAndClosingEndsTheRun) {
  std::vector<std::string> heard;
  EXPECT_EQ(RunInWindow([&heard](engine::Scene& scene) {
              scene.CreateObject("Events")->AddComponent<WindowEvents>()->heard = &heard;
            }),
            app::kExitDone);
  const std::vector<std::string> expected{
      "frame 3 touch 0",                  // down between frames 2 and 3: began in frame 3
      "frame 4 touch 2",                  // held still
      "frame 4 paused", "frame 4 resumed",  // focus lost and back, both heard before frame 5
      "frame 5 touch 4",                  // the held finger comes back cancelled
      "frame 6 ran",                      // closing the window after frame 6 ends the run
  };
  // The whole list is compared, so order counts and a missing or surplus line fails. Frame 6
  // brings no touch line: the cancelled finger is gone after its one report.
  EXPECT_EQ(heard, expected);
}

TEST_F(AppRunTest, AWindowGrownPastTheLargestScreenIsDrawnAtTheLargestScreen) {
  std::vector<engine::Runtime::Screen> screens;
  EXPECT_EQ(RunInWindow([&screens](engine::Scene& scene) {
              scene.CreateObject("Grower")->AddComponent<WindowGrower>()->screens = &screens;
            }, {64, 96}),
            app::kExitDone);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].width, 64);
  EXPECT_EQ(screens[3].width, app::kLargestScreenSide) << "the window is 12000 wide";
  // Only the side that is too long is cut; the height is not scaled down with it.
  EXPECT_EQ(screens[3].height, 96);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Mouse play in a window, recorded, then replayed headless: the same touches on the same frames.
TEST_F(AppRunTest, ARecordingOfMousePlayInAWindowReplaysHeadlessFrameForFrame) {
  using Seen = std::vector<std::pair<long, std::vector<engine::Touch>>>;
  // Builds the same scene for both runs, differing in who makes the touches: MousePlay itself, or
  // the recording. The vector is captured by reference through both lambdas, so it must outlive
  // the run.
  const auto scene = [](bool drive, Seen& seen) {
    return [drive, &seen](engine::SceneManager& scenes) {
      scenes.Register(0, "Mouse", [drive, &seen](engine::Scene& scene) {
        scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
        auto* play = scene.CreateObject("Mouse")->AddComponent<MousePlay>();
        play->drive = drive;
        play->seen = &seen;
      });
    };
  };
  const std::filesystem::path recording = folder.Path() / "mouse.json";
  Seen played;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  app::AppHooks windowHooks;
  windowHooks.registerScenes = scene(true, played);
  windowHooks.writeError = [this](std::string_view line) { errors.emplace_back(line); };
  app::AppOptions windowed;
  windowed.prefsFolder = folder.Path() / "prefs";
  windowed.frames = 100;
  windowed.recordFile = recording;
  ASSERT_EQ(app::RunApp(windowed, windowHooks), app::kExitDone) << (errors.empty() ? "" : errors.front());
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_OVERRIDE);
  ASSERT_EQ(played.size(), 26u) << "the window closed after frame 26";

  Seen replayed;
  app::AppHooks replayHooks;
  replayHooks.registerScenes = scene(false, replayed);
  replayHooks.writeError = windowHooks.writeError;
  app::AppOptions headless;
  headless.headless = true;
  headless.prefsFolder = folder.Path() / "prefs";
  // The recording is itself a script file. No frame limit is set here, so the replay has to stop
  // by itself on the same frame as the played run.
  headless.scriptFile = recording;
  ASSERT_EQ(app::RunApp(headless, replayHooks), app::kExitDone) << (errors.empty() ? "" : errors.front());

  ASSERT_EQ(replayed.size(), played.size());
  int touched = 0;
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(played[i].first));
    EXPECT_EQ(replayed[i].first, played[i].first);
    ASSERT_EQ(replayed[i].second.size(), played[i].second.size());
    for (std::size_t t = 0; t < played[i].second.size(); ++t) {
      const engine::Touch& was = played[i].second[t];
      const engine::Touch& is = replayed[i].second[t];
      EXPECT_EQ(is.phase, was.phase);
      // Exact equality, with no tolerance: positions must survive the trip through the file
      // unchanged.
      EXPECT_EQ(is.position, was.position);
      EXPECT_EQ(is.deltaPosition, was.deltaPosition);
      ++touched;
    }
  }
  // Guards against two runs that agree because neither saw a touch. Each event shows one frame
  // after its push: began in 4, moves in 5 to 10, still in 11 and 12, ended in 13, which makes 10.
  EXPECT_EQ(touched, 10 + 2) << "the stroke's began, 6 moves, 2 still frames and ended, and the tap's two";
}

TEST_F(AppRunTest, LevelIsSavedBeforeTheSceneLoadsAndNoRuntimeOutlivesTheRun) {
  // A runtime left over from an earlier test would make the last check below meaningless, so the
  // test stops here if there is one.
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  ASSERT_EQ(Run({"--headless", "--frames", "2", "--level", "2"}), app::kExitDone);
  const nlohmann::json saved = nlohmann::json::parse(ReadFile(folder.Path() / "prefs" / "preferences.json"));
  EXPECT_EQ(saved["LevelNumber"], 2);
  EXPECT_EQ(seen.size(), 2u) << "--frames stops the run";
  EXPECT_FALSE(engine::Runtime::HasCurrent()) << "the run's runtime, with its file store, is gone";
}

}  // namespace
}  // namespace play_tests
