#pragma once

/// The runner's speeds for a level (world units per second of game time, seconds).
struct PlayerData {
  float RunSpeed = 0.0f;         // speed along the path
  float SpeedUpAmount = 0.0f;    // added while a speed burst runs
  float SpeedUpDuration = 0.0f;  // carried with the record; the burst's own length rules
  float DodgeExtraSpeed = 0.0f;  // added while a dodge runs

  PlayerData() = default;
  PlayerData(float runSpeed, float speedUpAmount, float speedUpDuration, float dodgeExtraSpeed)
      : RunSpeed(runSpeed), SpeedUpAmount(speedUpAmount), SpeedUpDuration(speedUpDuration),
        DodgeExtraSpeed(dodgeExtraSpeed) {}
};
