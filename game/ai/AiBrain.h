#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/ai/AiState.h"

class AiAnimator;
class AiFieldOfView;
class AiFollow;

/// The chaser's state and its attack cycle. Entering a state tells the animation what to show
/// and the pursuit whether to stand, chase or lunge. An attack request from the field of view
/// winds up for 0.25 s, enters Jump or Tackle, slows the chaser 0.5 s later, regrows its sight
/// and draws the next attack; the chaser stays listed in the runner's danger area for 1.25 s.
/// Those delays run in real time, so slow motion does not stretch them. Sits on the chaser's
/// root next to AiFieldOfView and AiFollow.
class AiBrain final : public engine::Component {
 public:
  /// The pursuit (the first AiFollow at or below this object), found at creation.
  engine::Ref<AiFollow> myFollow;
  /// An attack was accepted and the brain has not been reset since; gates further requests.
  bool actionPerformed = false;
  /// The chaser's pelvis: the first rigid body at or below this object, found at creation.
  engine::Ref<engine::Transform> Pelvis;

  /// The current state; Idle until something else is entered.
  AiState MyState() const { return myState; }
  /// Stores `state` (any value, even one outside the enum) and applies its entry.
  void SetMyState(AiState state);

  /// Applies the entry of `acceptedState` whatever the current state is; values outside
  /// Idle..Tackle change nothing. Does not store the state.
  void AcceptState(AiState acceptedState);
  /// The field of view's sight flag: stores Chase (true) or Idle (false) and enters it.
  void CanSeePlayer(bool CanSee);
  /// Starts the attack cycle with Jump or Tackle, unless an attack is already under way.
  void PerformAction(AiState actionState);
  /// The attack animation's completion callback: 0.5 s of real time later the chaser slows down.
  void AfterPerformAction();
  /// The end of a stop curve: the pelvis catches again, a new attack may be requested and the
  /// pursuit resumes the chase.
  void ResetBrain();
  /// Takes the chaser out of play for the rest of the scene: no more sight, the not-seeing
  /// animation, no more movement (it only keeps facing the runner).
  void LetGo();
  /// Draws the next attack into the field of view: above 0.5 the jump, otherwise the tackle.
  void ChooseRandomAction();

  /// This chaser's place in the level's roster (AiData), -1 when it is not listed. Events name
  /// chasers by it.
  int RosterId() const;

 protected:
  void Awake() override;

 private:
  engine::Routine PerformActionDelay(AiState actionState);
  engine::Routine SendStoppedChaseMessage();
  engine::Routine AfterActionDelay();
  /// The field of view is there and can still act (LetGo switches it off before it goes).
  bool FieldOfViewAlive() const;

  engine::Ref<AiFieldOfView> myFieldOfView;
  engine::Ref<AiAnimator> myAnimator;
  // Made once and awaited again each cycle (real seconds).
  engine::RealtimeWait brainDelay{0.5f};              // attack start to slow-down
  engine::RealtimeWait stopActionMessageDelay{1.25f};  // how long the danger area lists us
  engine::RealtimeWait PlayActionDelay{0.25f};         // wind-up before the attack
  AiState myState = AiState::Idle;
};
