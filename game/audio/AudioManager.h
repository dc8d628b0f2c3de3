#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/audio/Sound.h"

/// The game's table of named sounds. At creation each entry gets an audio source of its own on
/// this object; everyone else plays, stops, fades and mutes sounds by name through `Instance()`.
/// Every operation acts on the first entry, in table order, whose name matches exactly; a name
/// the table lacks does nothing but log a warning (PlayingDetection then reads false).
/// Not a `Singleton<T>`: a scene without a manager stays silent rather than growing a bare one.
class AudioManager final : public engine::Component {
 public:
  // Authored
  std::vector<Sound> sounds;

  /// The live manager of the current scene, or null (none made yet, or its scene was destroyed).
  static AudioManager* Instance();

  /// Starts the sound from its beginning (restarting it if it was playing).
  void Play(const std::string& name);
  /// Plays the sound's own clip once more on its source, overlapping whatever already sounds.
  void PlayOnShot(const std::string& name);
  /// Stops the sound's ordinary playback and its one-shots.
  void Stop(const std::string& name);
  /// Whether the sound's ordinary playback is going.
  bool PlayingDetection(const std::string& name) const;
  /// Sets the sound's volume (0..1).
  void SetVolume(const std::string& name, float volume);
  /// Every sound's volume to 0.
  void Mute();
  /// Every sound's volume to 1, whatever volume it was authored with.
  void Unmute();
  /// Starts `Fade` on this manager.
  void StartFade(const std::string& name, float duration, float targetVolume);
  /// Moves the volume towards `targetVolume` with the elapsed seconds as the blend (so the target
  /// is reached after one second, whatever `duration` is), holds it until `duration` seconds of
  /// game time have passed, then puts the starting volume back.
  engine::Routine Fade(std::string name, float duration, float targetVolume);

  /// The first entry named `name`, or null.
  const Sound* Find(const std::string& name) const;

 protected:
  void Awake() override;

 private:
  Sound* FindLogged(const std::string& name, const char* operation);
  const Sound* FindLogged(const std::string& name, const char* operation) const;
};
