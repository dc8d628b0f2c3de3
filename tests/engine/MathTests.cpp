#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/ColorGradient.h"
#include "engine/math/Ease.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"

namespace engine {
namespace {

const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

std::string Show(Vec3 v) {
  std::string text = "(";
  text += std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
  return text;
}

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

::testing::AssertionResult SameRotation(Quat a, Quat b, float degrees = 0.01f) {
  const float angle = AngleBetween(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

bool InTurn(float degrees) { return degrees >= 0.0f && degrees < 360.0f; }

// ---------------------------------------------------------------------------------------------
// Euler angles and conventions

TEST(EulerAngles, ApplyZThenXThenYInALeftHandedSpace) {
  // Worked by hand: +x pitches the nose down (+z towards -y), +y turns +z onto +x, +z rolls +x
  // onto +y. The mixed rows only come out right in the order z, x, y.
  struct Case {
    Vec3 euler, forward, right;
  };
  const Case cases[] = {
      {{0, 90, 0}, kX, -kZ},
      {{90, 0, 0}, -kY, kX},
      {{0, 0, 90}, kZ, kY},
      {{90, 90, 0}, -kY, -kZ},  // y after x: y first would give forward +x
      {{90, 0, 90}, -kY, kZ},   // x after z: x first would give right +y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.euler));
    const Quat q = EulerToQuat(c.euler);
    EXPECT_TRUE(Near(Forward(q), c.forward));
    EXPECT_TRUE(Near(Right(q), c.right));
  }
}

TEST(EulerAngles, ReadBackInZeroTo360AndRebuildTheSameRotation) {
  // An x beyond ±90 reads back as its twin (180 - x, y + 180, z + 180); at the pole y and z fall
  // on one axis and the reading puts the whole turn into y (y - z at x = 90, y + z at x = -90).
  struct Case {
    Vec3 input, reading;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 45, -60}, {330, 45, 300}},
      {{45, 200, 10}, {45, 200, 10}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 300, 5}, {271, 300, 5}},
      {{0, 359.5f, 0}, {0, 359.5f, 0}},
      {{30, -705, 400}, {30, 15, 40}},
      {{120, 30, 40}, {60, 210, 220}},
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{90, 0, 7}, {90, 353, 0}},
      {{-90, 30, 10}, {270, 40, 0}},
      {{-90, 50, 77}, {270, 127, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.input));
    const Quat q = EulerToQuat(c.input);
    const Vec3 read = QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(InTurn(read[i])) << "component " << i << " reads " << read[i];
      EXPECT_NEAR(DeltaAngle(read[i], c.reading[i]), 0.0f, 0.01f) << "component " << i;
    }
    EXPECT_TRUE(SameRotation(EulerToQuat(read), q));
  }
}

TEST(EulerAngles, SmallTiltAboutXReadsAsPureX) {
  // (x, y, z, w) = (0.2, 0, 0, 1): a turn of 2 atan(0.2) = 22.62 degrees about x.
  const Quat q = glm::normalize(Quat(1.0f, 0.2f, 0.0f, 0.0f));
  const Vec3 read = QuatToEuler(q);
  EXPECT_NEAR(read.x, 22.62f, 0.01f);
  // Exactly 0 and not 359.99...: a wrap slip would send the runner's yaw round the circle.
  EXPECT_NEAR(read.y, 0.0f, 1e-4f);
  EXPECT_NEAR(read.z, 0.0f, 1e-4f);
}

TEST(EulerAngles, NegativeYawReadsBackAbove180) {
  Vec3 euler = QuatToEuler(LookRotation(kZ));
  euler.y -= 90.0f;
  EXPECT_NEAR(QuatToEuler(EulerToQuat(euler)).y, 270.0f, 1e-3f);
}

TEST(EulerAngles, MirroringYawFlipsForwardAcrossX) {
  // Mirroring a local pose to the other side of the field: (x, y, z) -> (x, -y, z).
  const Vec2 pitchRolls[] = {{0, 0}, {20, 0}, {-15, 40}, {60, -80}};
  for (const Vec2 xz : pitchRolls) {
    SCOPED_TRACE(std::to_string(xz.x) + ", " + std::to_string(xz.y));
    const Quat original = EulerToQuat({xz.x, 30.0f, xz.y});
    const Vec3 read = QuatToEuler(original);
    const Quat mirrored = EulerToQuat({read.x, -read.y, read.z});
    EXPECT_NEAR(QuatToEuler(mirrored).y, 330.0f, 0.01f);
    const Vec3 f = Forward(original), g = Forward(mirrored);
    EXPECT_GT(f.x, 0.1f);
    EXPECT_NEAR(g.x, -f.x, 1e-5f);
    EXPECT_NEAR(g.y, f.y, 1e-5f);
    EXPECT_NEAR(g.z, f.z, 1e-5f);
  }
}

// ---------------------------------------------------------------------------------------------
// Building rotations

TEST(Rotations, AngleAxisTurnsTheWayTheFieldIsLaidOut) {
  struct Case {
    float degrees;
    Vec3 axis, from, to;
  };
  const Case cases[] = {
      {90, kY, kZ, kX},
      {90, {0, 2, 0}, kZ, kX},  // axis length does not scale the turn
      {-90, kY, kZ, -kX},
      {90, kX, kY, kZ},
      {90, kZ, kX, kY},
      {180, kY, kZ, -kZ},
      {45, {0, 0, 0}, kZ, kZ},  // no axis: no turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " about " + Show(c.axis));
    EXPECT_TRUE(Near(Rotate(AngleAxis(c.degrees, c.axis), c.from), c.to));
  }
}

TEST(Rotations, LookRotationFacesForwardAndKeepsUp) {
  struct Case {
    Vec3 forward, up;
    bool upIsReachable;  // false when forward is parallel to up
  };
  const Case cases[] = {
      {kZ, kY, true},       {kX, kY, true},           {-kZ, kY, true},
      {{1, 1, 1}, kY, true}, {{-3, 0.5f, 2}, kY, true}, {kZ, kX, true},
      {kY, kY, false},      {{0, -5, 0}, kY, false},  {{0, 1e-5f, 1e-9f}, kY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.forward) + " up " + Show(c.up));
    const Quat q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(Forward(q), glm::normalize(c.forward)));
    if (c.upIsReachable) {
      // Up kept as close as possible: right lies across `up`, and up leans towards it.
      EXPECT_NEAR(glm::dot(Right(q), c.up), 0.0f, 1e-5f);
      EXPECT_GT(glm::dot(Up(q), c.up), 0.0f);
    }
  }
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0.0f)), IdentityQuat(), 0.0f));
}

TEST(Rotations, FromToRotationTurnsOneDirectionOntoAnother) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {{kZ, kX}, {{1, 2, 3}, {-2, 0.5f, 1}}, {kY, {0, 3, 0}}, {kZ, -kZ},
                        {{1, 1, 0}, {-2, -2, 0}}, {kX, {-1, 1e-4f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.from) + " -> " + Show(c.to));
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(Rotate(q, glm::normalize(c.from)), glm::normalize(c.to)));
    // The shortest turn: exactly the angle between the two directions.
    const float between = std::acos(std::clamp(
        glm::dot(glm::normalize(c.from), glm::normalize(c.to)), -1.0f, 1.0f));
    EXPECT_NEAR(AngleBetween(IdentityQuat(), q), glm::degrees(between), 0.05f);
  }
  EXPECT_TRUE(SameRotation(FromToRotation(Vec3(0.0f), kX), IdentityQuat(), 0.0f));
}

TEST(Rotations, AngleBetweenIsTheTurnFromOneToTheOther) {
  const Quat base = EulerToQuat({10, 20, 30});
  struct Case {
    float degrees, expected;
  };
  const Case cases[] = {{0, 0}, {0.01f, 0.01f}, {30, 30}, {179, 179}, {200, 160}, {-45, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Quat turned = base * AngleAxis(c.degrees, {1, 2, -1});
    EXPECT_NEAR(AngleBetween(base, turned), c.expected, 1e-3f);
    EXPECT_NEAR(AngleBetween(turned, base), c.expected, 1e-3f);
  }
  // q and -q are one rotation.
  EXPECT_NEAR(AngleBetween(base, -base), 0.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Blending rotations

TEST(Rotations, NlerpAndSlerpBlendAlongTheShorterArc) {
  using Blend = Quat (*)(Quat, Quat, float);
  const struct {
    const char* name;
    Blend blend;
  } blends[] = {{"Nlerp", Nlerp}, {"Slerp", Slerp}};
  const Quat a = IdentityQuat();
  const Quat quarter = AngleAxis(90, kY);
  for (const auto& b : blends) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(SameRotation(b.blend(a, quarter, 0.5f), AngleAxis(45, kY)));
    // -quarter is the same rotation with the opposite sign: the blend must not go the long way.
    EXPECT_TRUE(SameRotation(b.blend(a, -quarter, 0.5f), AngleAxis(45, kY)));
    // 270 about y is -90 the short way round.
    EXPECT_TRUE(SameRotation(b.blend(a, AngleAxis(270, kY), 0.5f), AngleAxis(-45, kY)));
    EXPECT_TRUE(SameRotation(b.blend(a, quarter, -1.0f), a));
    EXPECT_TRUE(SameRotation(b.blend(a, quarter, 2.0f), quarter));
    EXPECT_NEAR(glm::length(b.blend(a, quarter, 0.3f)), 1.0f, 1e-5f);
  }
  // Only slerp keeps a constant angular speed.
  EXPECT_TRUE(SameRotation(Slerp(a, quarter, 0.25f), AngleAxis(22.5f, kY)));
}

TEST(Rotations, RotateTowardsStepsWithoutPassing) {
  const Quat from = EulerToQuat({0, 10, 0});
  const Quat to = EulerToQuat({0, 100, 0});
  const Quat stepped = RotateTowards(from, to, 30.0f);
  EXPECT_NEAR(AngleBetween(from, stepped), 30.0f, 1e-3f);
  EXPECT_NEAR(AngleBetween(stepped, to), 60.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 500.0f), to));
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, -5.0f), from));
}

// ---------------------------------------------------------------------------------------------
// Scalar and vector helpers

TEST(Steps, MoveTowardsLandsOnTheTargetAndNeverPassesIt) {
  struct Case {
    float current, target, step, expected;
  };
  const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {5, -5, 2, 3}, {1, 1, 0.5f, 1}, {2, 4, 2, 4}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.step), c.expected)
        << c.current << " -> " << c.target << " by " << c.step;
  }

  const Vec3 target(3, 4, 0);  // 5 away
  Vec3 p(0.0f);
  EXPECT_TRUE(Near(MoveTowards(p, target, 1.5f), {0.9f, 1.2f, 0}));
  int steps = 0;
  while (p != target && steps < 10) {
    const Vec3 next = MoveTowards(p, target, 1.5f);
    EXPECT_GE(glm::dot(target - next, target), 0.0f) << "passed the target";
    EXPECT_LE(glm::length(next - p), 1.5f + 1e-5f);
    p = next;
    ++steps;
  }
  EXPECT_EQ(p, target);
  EXPECT_EQ(steps, 4);
}

TEST(Steps, LerpInverseLerpAndDeltaAngle) {
  struct LerpCase {
    float a, b, t, clamped, unclamped;
  };
  const LerpCase lerps[] = {{2, 6, 0.25f, 3, 3}, {2, 6, 1, 6, 6}, {2, 6, 1.5f, 6, 8},
                            {2, 6, -1, 2, -2},   {0.1f, 0.7f, 1, 0.7f, 0.7f}};
  for (const LerpCase& c : lerps) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.clamped);
    EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
  }
  EXPECT_TRUE(Near(Lerp(Vec3(0, 2, 4), Vec3(4, 2, 0), 0.25f), {1, 2, 3}));
  EXPECT_TRUE(Near(Lerp(Vec3(0, 2, 4), Vec3(4, 2, 0), 3.0f), {4, 2, 0}));

  struct InverseCase {
    float a, b, v, expected;
  };
  const InverseCase inverses[] = {{2, 6, 3, 0.25f}, {6, 2, 3, 0.75f}, {2, 6, 10, 1},
                                  {2, 6, -10, 0},   {4, 4, 4, 0},     {4, 4, 9, 0}};
  for (const InverseCase& c : inverses) {
    EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.v), c.expected) << c.a << ".." << c.b << " at " << c.v;
  }
  EXPECT_EQ(Clamp01(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(0.5f), 0.5f);

  struct AngleCase {
    float a, b, expected;
  };
  const AngleCase angles[] = {{10, 30, 20},  {350, 10, 20},   {10, 350, -20},
                              {0, 180, 180}, {180, 0, 180},   {-720, 45, 45}, {90, -270, 0}};
  for (const AngleCase& c : angles) {
    EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
  }
}

// ---------------------------------------------------------------------------------------------
// Curves, gradients, easing

TEST(FloatCurves, HermiteUsesTheOutTangentOnTheLeftAndTheInTangentOnTheRight) {
  // The tangents of 100 must not be used; a wrong pick shows at once.
  const FloatCurve curve({Keyframe{2, 4, -2, 100}, Keyframe{0, 0, 100, 1}});
  // Gap 2. At t = 0.5 (s = 1/4): h00 = 27/32, h10 = 9/64, h01 = 5/32, h11 = -3/64, so
  // 0 + (9/64) 2 (1) + (5/32) 4 + (-3/64) 2 (-2) = 0.28125 + 0.625 + 0.1875 = 1.09375.
  // At t = 1 (s = 1/2): h10 = 1/8, h01 = 1/2, h11 = -1/8: 0.25 + 2 + 0.5 = 2.75.
  struct Case {
    float time, value;
  };
  const Case cases[] = {{0, 0}, {0.5f, 1.09375f}, {1, 2.75f}, {2, 4}, {-3, 0}, {9, 4}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "t = " << c.time;
}

TEST(FloatCurves, LinearAndConstantCurvesAreExactAndHoldOutsideTheirKeys) {
  const FloatCurve line = FloatCurve::Linear(1, 10, 3, -2);
  for (int i = 0; i <= 20; ++i) {
    const float t = 1.0f + 0.1f * static_cast<float>(i);
    EXPECT_NEAR(line.Evaluate(t), 10.0f - 6.0f * (t - 1.0f), 1e-5f) << "t = " << t;
  }
  EXPECT_EQ(line.Evaluate(0), 10.0f);
  EXPECT_EQ(line.Evaluate(5), -2.0f);

  const FloatCurve flat = FloatCurve::Constant(0, 2, 7.5f);
  for (const float t : {-1.0f, 0.0f, 0.7f, 1.3f, 2.0f, 4.0f}) EXPECT_EQ(flat.Evaluate(t), 7.5f) << t;

  EXPECT_EQ(FloatCurve().Evaluate(1), 0.0f);
  const FloatCurve single({Keyframe{1, 3, 5, 5}});
  for (const float t : {-1.0f, 1.0f, 4.0f}) EXPECT_EQ(single.Evaluate(t), 3.0f) << t;
}

TEST(FloatCurves, EditedKeysStaySortedAndTheCurveFollows) {
  FloatCurve curve = FloatCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(curve.AddKey(Keyframe{0.5f, 2, 0, 0}), 1u);
  EXPECT_NEAR(curve.Evaluate(0.5f), 2.0f, 1e-6f);

  // Pull the middle key down: the curve must be evaluated from the new key, not a cached one.
  curve.MoveKey(1, Keyframe{0.5f, -1, 0, 0});
  EXPECT_NEAR(curve.Evaluate(0.5f), -1.0f, 1e-6f);

  // Move the first key past the last one: the order is restored and the curve now starts at 0.5.
  curve.MoveKey(0, Keyframe{3, 6, 0, 0});
  std::vector<float> times;
  for (const Keyframe& k : curve.Keys()) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{0.5f, 1, 3}));
  EXPECT_NEAR(curve.Evaluate(0.0f), -1.0f, 1e-6f);
  // Halfway from (1, 1, out slope 1) to (3, 6, in slope 0), gap 2: (1/2) 1 + (1/8) 2 + (1/2) 6.
  EXPECT_NEAR(curve.Evaluate(2.0f), 3.75f, 1e-5f);

  curve.MoveKey(7, Keyframe{9, 9, 0, 0});  // past the end: ignored
  EXPECT_EQ(curve.Keys().size(), 3u);
}

TEST(ColorGradients, BlendBetweenStopsAndHoldTheEnds) {
  const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f}, green{0, 1, 0, 1};
  const ColorGradient gradient({{1.0f, blue}, {0.0f, red}});  // given out of order
  struct Case {
    float t;
    Rgba expected;
  };
  const Case cases[] = {{0, red}, {-1, red}, {0.5f, {0.5f, 0, 0.5f, 0.75f}}, {1, blue}, {1.5f, blue}};
  for (const Case& c : cases) EXPECT_TRUE(NearlyEqual(gradient.Evaluate(c.t), c.expected)) << c.t;

  // Stops inside 0..1: the end colours hold beyond them, and the right pair is blended.
  const ColorGradient inner({{0.2f, red}, {0.5f, green}, {0.8f, blue}});
  EXPECT_TRUE(NearlyEqual(inner.Evaluate(0.0f), red));
  EXPECT_TRUE(NearlyEqual(inner.Evaluate(0.65f), {0, 0.5f, 0.5f, 0.75f}));
  EXPECT_TRUE(NearlyEqual(inner.Evaluate(0.9f), blue));

  EXPECT_TRUE(NearlyEqual(ColorGradient().Evaluate(0.3f), {1, 1, 1, 1}));
}

TEST(Colors, BytesAndBlends) {
  EXPECT_TRUE(NearlyEqual(Rgba::FromBytes(255, 128, 0), {1, 128.0f / 255.0f, 0, 1}));
  EXPECT_TRUE(NearlyEqual(Rgba::FromBytes(300, -5, 51, 102), {1, 0, 0.2f, 0.4f}));
  const Rgba black{0, 0, 0, 1}, white{1, 1, 1, 0};
  EXPECT_TRUE(NearlyEqual(Lerp(black, white, 0.25f), {0.25f, 0.25f, 0.25f, 0.75f}));
  EXPECT_TRUE(NearlyEqual(Lerp(black, white, 4.0f), white));
  EXPECT_FALSE(NearlyEqual(black, {0, 0, 0.001f, 1}));
}

struct NamedEase {
  const char* name;
  Ease ease;
};
const NamedEase kEases[] = {
    {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},     {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},   {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},   {"InBack", Ease::InBack},
};

TEST(Easing, EveryEaseStartsAtZeroEndsAtOneAndIsFoundByName) {
  for (const NamedEase& e : kEases) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(EaseFromName(e.name), e.ease);
    EXPECT_EQ(ApplyEase(e.ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(e.ease, 1.0f), 1.0f);
    EXPECT_EQ(ApplyEase(e.ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(e.ease, 3.0f), 1.0f);
    const bool back = e.ease == Ease::OutBack || e.ease == Ease::InBack;
    float previous = 0.0f;
    for (int i = 1; i < 100 && !back; ++i) {
      const float v = ApplyEase(e.ease, static_cast<float>(i) / 100.0f);
      EXPECT_GE(v, previous) << "not rising at " << i;
      EXPECT_LE(v, 1.0f);
      previous = v;
    }
  }
  for (const char* wrong : {"outquad", "", "Bounce", "OutQuad "}) EXPECT_FALSE(EaseFromName(wrong)) << wrong;
}

TEST(Easing, OutIsInMirroredAndInOutMeetsInTheMiddle) {
  const struct {
    Ease in, out;
  } pairs[] = {{Ease::InQuad, Ease::OutQuad},
               {Ease::InCubic, Ease::OutCubic},
               {Ease::InSine, Ease::OutSine},
               {Ease::InBack, Ease::OutBack}};
  for (const auto& p : pairs) {
    for (const float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
      EXPECT_NEAR(ApplyEase(p.out, t), 1.0f - ApplyEase(p.in, 1.0f - t), 1e-5f) << t;
    }
  }
  for (const Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine}) {
    EXPECT_NEAR(ApplyEase(e, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ApplyEase(e, 0.2f) + ApplyEase(e, 0.8f), 1.0f, 1e-5f);
  }
  EXPECT_NEAR(ApplyEase(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
  EXPECT_NEAR(ApplyEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);

  // The 1.70158 Back constant overshoots by about 10 percent.
  float peak = 0.0f;
  for (int i = 1; i < 1000; ++i) peak = std::max(peak, ApplyEase(Ease::OutBack, static_cast<float>(i) / 1000.0f));
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
}

}  // namespace
}  // namespace engine
