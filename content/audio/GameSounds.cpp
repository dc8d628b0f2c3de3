#include "content/audio/GameSounds.h"

#include <cmath>
#include <vector>

#include "content/audio/SynthKit.h"

namespace content {

namespace {

using namespace synth;

// Headroom: no clip reaches full scale, so none clips however the mixer sums it.
constexpr float kPeak = 0.8f;
constexpr float kEdgeFade = 0.004f;  // seconds of ramp at a one-shot's ends

std::vector<float> Ambient() {
  constexpr float kLoop = 6.0f, kOverlap = 0.5f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLoop + kOverlap)));
  Noise noise(0xA3B1E5u);
  LowPass rumble(180.0f);
  BandPass chatterLow(520.0f, 0.9f), chatterHigh(1150.0f, 1.3f);
  LowPass softener(2600.0f);
  // Slow swells of a crowd talking among itself.
  const float phaseA = noise.Range(0.0f, 2.0f * kPi), phaseB = noise.Range(0.0f, 2.0f * kPi);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    const float swell = 0.75f + 0.15f * std::sin(2.0f * kPi * 0.23f * t + phaseA) +
                        0.10f * std::sin(2.0f * kPi * 0.61f * t + phaseB);
    const float white = noise.Next();
    const float body = rumble.Process(white) * 2.5f;
    const float chatter = chatterLow.Process(white) * 0.6f + chatterHigh.Process(white) * 0.35f;
    out[i] = softener.Process(body + chatter * swell);
  }
  MakeLoop(out, kOverlap);
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> FootSteps() {
  constexpr float kLength = 0.6f;  // two steps: a running pace of 3.3 steps a second
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Noise noise(0x57E9u);
  LowPass crunchFilter(1700.0f);
  struct Step {
    float start, level, pitch;
  };
  const Step steps[] = {{0.0f, 1.0f, 1.0f}, {0.3f, 0.85f, 0.9f}};
  for (const Step& step : steps) {
    Oscillator thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = SecondsAt(static_cast<int>(i));
      if (t < step.start || t > step.start + 0.25f) continue;
      const float local = t - step.start;
      const float hertz = step.pitch * (55.0f + 65.0f * std::exp(-local / 0.03f));
      const float body = thump.Next(hertz) * Strike(t, step.start, 0.003f, 0.04f);
      const float crunch = crunchFilter.Process(noise.Next()) * Strike(t, step.start, 0.002f, 0.022f);
      out[i] += step.level * (body + 1.4f * crunch);
    }
  }
  // Each step has died away before the loop comes round: the join is silent.
  Normalize(out, kPeak);
  return out;
}

/// A brass-like voice: a few harmonics, brighter while loud, with a late vibrato. Phasors and
/// the recurrence sin(k x) = 2 cos(x) sin((k-1) x) - sin((k-2) x), not sin calls: the fanfare
/// was among the slowest sounds to make.
float Brass(Phasor& tone, Phasor& vibrato, float hertz, float t, float loudness) {
  const float wobble = 1.0f + 0.004f * vibrato.Next(5.5f) * std::min(1.0f, t / 0.3f);
  tone.Next(hertz * wobble);
  const float twiceCosine = 2.0f * tone.Cosine();
  const float falloff = 0.55f + 0.35f * loudness;
  float previous = 0.0f, current = tone.Sine(), brightness = 1.0f, sum = 0.0f;
  for (int k = 1; k <= 6; ++k) {
    sum += current * brightness / static_cast<float>(k);
    const float next = twiceCosine * current - previous;
    previous = current;
    current = next;
    brightness *= falloff;
  }
  return sum;
}

std::vector<float> Win() {
  constexpr float kLength = 1.75f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  struct Note {
    float start, end, hertz, level;
  };
  // G4, C5, E5, then a held C major chord.
  const Note notes[] = {{0.00f, 0.15f, 392.00f, 0.9f}, {0.16f, 0.31f, 523.25f, 0.9f}, {0.32f, 0.47f, 659.25f, 0.9f},
                        {0.48f, 1.45f, 523.25f, 0.7f}, {0.48f, 1.45f, 659.25f, 0.6f}, {0.48f, 1.45f, 783.99f, 0.6f},
                        {0.48f, 1.45f, 1046.50f, 0.45f}};
  for (const Note& note : notes) {
    Phasor tone, vibrato;
    for (std::size_t i = static_cast<std::size_t>(SampleCount(note.start)); i < out.size(); ++i) {
      const float t = SecondsAt(static_cast<int>(i));
      const float local = t - note.start;
      // A quick attack with a little bite, then the note tails off rather than stopping dead.
      const float level = t <= note.end ? std::min(1.0f, local / 0.02f) * (0.8f + 0.2f * std::exp(-local / 0.08f))
                                        : 0.8f * std::exp(-(t - note.end) / 0.12f);
      if (t > note.end && level < 1e-3f) break;
      out[i] += note.level * level * Brass(tone, vibrato, note.hertz, local, level);
    }
  }
  Normalize(out, kPeak);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> Lose() {
  constexpr float kLength = 1.35f, kSlideEnd = 0.85f, kThud = 0.9f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Oscillator whistle, thump;
  Noise noise(0x10E5u);
  LowPass dust(600.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    if (t <= kSlideEnd + 0.08f) {
      const float hertz = 660.0f * std::pow(150.0f / 660.0f, std::min(t, kSlideEnd) / kSlideEnd);
      const float wobble = 1.0f + 0.08f * std::sin(2.0f * kPi * 7.0f * t);
      const float tone = whistle.Next(hertz);
      const float voice = tone + 0.25f * std::sin(2.0f * whistle.Phase());
      out[i] += 0.6f * voice * wobble * Gate(t, 0.01f, kSlideEnd, 0.01f);
    }
    if (t >= kThud) {
      const float local = t - kThud;
      const float body = thump.Next(45.0f + 40.0f * std::exp(-local / 0.05f)) * Strike(t, kThud, 0.004f, 0.12f);
      const float scuff = dust.Process(noise.Next()) * Strike(t, kThud, 0.002f, 0.07f);
      out[i] += body + 1.5f * scuff;
    }
  }
  Normalize(out, kPeak);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> SpeedUp() {
  constexpr float kLength = 0.6f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Noise noise(0x5EEDu);
  BandPass sweep(250.0f, 2.5f);
  LowPass body(400.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    const float progress = t / kLength;
    // Up fast, easing back a little at the end, like air rushing past.
    const float centre = 250.0f * std::pow(2800.0f / 250.0f, std::min(1.0f, progress / 0.75f)) *
                         (progress > 0.75f ? 1.0f - 0.3f * (progress - 0.75f) / 0.25f : 1.0f);
    sweep.SetCentre(centre);
    const float envelope = std::pow(std::sin(kPi * progress), 1.5f);
    const float white = noise.Next();
    out[i] = envelope * (sweep.Process(white) + 0.8f * body.Process(white));
  }
  Normalize(out, 0.75f);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> Crowd() {
  constexpr float kLength = 2.2f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Noise noise(0xC0FFEEu);
  BandPass roarLow(700.0f, 0.7f), roarHigh(1600.0f, 1.0f);
  LowPass softener(3200.0f);
  const auto swell = [](float t) { return std::min(1.0f, t / 0.25f) * (t < 1.1f ? 1.0f : std::exp(-(t - 1.1f) / 0.35f)); };
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    const float flutter = 0.85f + 0.1f * std::sin(2.0f * kPi * 3.1f * t) + 0.05f * std::sin(2.0f * kPi * 7.3f * t);
    const float white = noise.Next();
    out[i] = softener.Process(roarLow.Process(white) + 0.6f * roarHigh.Process(white)) * swell(t) * flutter;
  }
  // A dozen voices shouting "whoo": each starts low, glides up and wavers.
  for (int v = 0; v < 12; ++v) {
    const float start = noise.Range(0.0f, 0.4f);
    const float end = start + noise.Range(0.8f, 1.5f);
    const float base = noise.Range(220.0f, 520.0f);
    const float rate = noise.Range(5.0f, 7.0f);
    // Phasors, not sin calls, for the voice and its waver: a dozen voices were the slowest sound.
    Phasor voice, waver;
    for (std::size_t i = static_cast<std::size_t>(SampleCount(start)); i < out.size(); ++i) {
      const float t = SecondsAt(static_cast<int>(i));
      if (t > end + 0.15f) break;
      const float local = t - start;
      const float hertz = base * (1.0f + 0.3f * std::min(1.0f, local * 2.5f)) * (1.0f + 0.02f * waver.Next(rate));
      const float tone = voice.Next(hertz);
      // Second and third harmonics by the double- and triple-angle formulas.
      const float shaped = tone + 0.3f * (2.0f * tone * voice.Cosine()) + 0.15f * tone * (3.0f - 4.0f * tone * tone);
      out[i] += 0.05f * shaped * Gate(t, start + 0.08f, end, 0.08f);
    }
  }
  Normalize(out, kPeak);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> Hit() {
  constexpr float kLength = 0.5f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Noise noise(0xB055u);
  LowPass thud(900.0f), slap(4200.0f);
  Oscillator body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    // A deep drop in pitch under a sharp slap of leather on pads.
    const float hertz = 48.0f + 110.0f * std::exp(-t / 0.04f);
    const float low = body.Next(hertz) * Strike(t, 0.0f, 0.002f, 0.16f);
    const float white = noise.Next();
    const float dull = thud.Process(white);
    const float crack = (slap.Process(white) - dull) * Strike(t, 0.0f, 0.001f, 0.025f);
    const float rumble = dull * Strike(t, 0.0f, 0.003f, 0.09f);
    out[i] = 1.2f * low + 0.9f * crack + 0.8f * rumble;
  }
  Normalize(out, kPeak);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> TileTick() {
  constexpr float kLength = 0.09f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Oscillator tone, overtone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    // A short, bright wooden tick: two inharmonic partials that die at once.
    out[i] = (tone.Next(1480.0f) + 0.45f * overtone.Next(3920.0f)) * Strike(t, 0.0f, 0.001f, 0.018f);
  }
  // Faded first: the tick peaks within the first few milliseconds, where the edge ramp lies.
  FadeEdges(out, kEdgeFade);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> Coins() {
  constexpr float kLength = 0.9f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Noise noise(0xC01Du);
  // A handful of coins landing one after another, each a bell-like ping with a shimmer.
  for (int coin = 0; coin < 7; ++coin) {
    const float start = 0.06f * static_cast<float>(coin) + noise.Range(0.0f, 0.025f);
    const float hertz = noise.Range(2100.0f, 2900.0f);
    Oscillator ping, shimmer;
    for (std::size_t i = static_cast<std::size_t>(SampleCount(start)); i < out.size(); ++i) {
      const float t = SecondsAt(static_cast<int>(i));
      const float level = Strike(t, start, 0.001f, 0.12f);
      if (t > start + 0.05f && level < 1e-3f) break;
      out[i] += level * (ping.Next(hertz) + 0.5f * shimmer.Next(hertz * 2.76f));
    }
  }
  Normalize(out, 0.7f);
  FadeEdges(out, kEdgeFade);
  return out;
}

std::vector<float> BallPickup() {
  constexpr float kLength = 0.32f;
  std::vector<float> out(static_cast<std::size_t>(SampleCount(kLength)));
  Phasor tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = SecondsAt(static_cast<int>(i));
    // Two quick rising notes, a fifth apart: something good was picked up.
    const float hertz = t < 0.09f ? 880.0f : 1318.5f;
    const float start = t < 0.09f ? 0.0f : 0.09f;
    tone.Next(hertz);
    out[i] = (tone.Sine() + 0.3f * (2.0f * tone.Sine() * tone.Cosine())) * Strike(t, start, 0.004f, 0.09f);
  }
  Normalize(out, 0.65f);
  FadeEdges(out, kEdgeFade);
  return out;
}

}  // namespace

std::vector<float> SynthesiseGameSound(std::string_view name) {
  if (name == "Ambient") return Ambient();
  if (name == "FootSteps") return FootSteps();
  if (name == "Win") return Win();
  if (name == "Lose") return Lose();
  if (name == "SpeedUp") return SpeedUp();
  if (name == "Crowd") return Crowd();
  if (name == "Hit") return Hit();
  if (name == "TileTick") return TileTick();
  if (name == "Coins") return Coins();
  if (name == "BallPickup") return BallPickup();
  return {};
}

}  // namespace content
