#pragma once
// PlayerTutorialController: the tutorial's step logic, on the tutorial rider. It reads the pointer, moves the
// tutorial through hold to walk, release to leap, press to land and ride to the finish; slows time while the
// rider flies and stops it while a targeted animal is right below; drives the hints; and at the finish
// stores that the tutorial is done and reloads the boot scene.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/LevelController.h"
#include "riders/PlayerMovement.h"
#include "tutorial/PlayerTutorialMovement.h"
#include "tutorial/TutorialPanel.h"
#include "tutorial/TutorialState.h"
#include "util/Alarm.h"

class PlayerTutorialController : public engine::Behaviour<PlayerTutorialController> {
  public:
    static constexpr float kHoldToWalk = 2.0f;     // game seconds of holding that teach walking
    static constexpr float kThrowDuration = 5.0f;  // game seconds of the tutorial's leap
    static constexpr float kSlowTimeScale = 0.5f;
    static constexpr float kNearAhead = 2.0f;    // a target closer than this along z stops time
    static constexpr float kReloadDelay = 1.0f;  // game seconds from the finish to the boot scene
    // The word at the finish line, before the first race (its key in the string table).
    static constexpr const char* kPraise = "tutorial.praise";
    // Game seconds a leap whose arc is over waits for a landing before the walk and leap start over.
    static constexpr float kRetryAfterLanding = 1.0f;

    engine::Ref<TutorialPanel> tutorialPanel;
    engine::Ref<PlayerTutorialMovement> playerTutorialMovement;
    engine::Ref<Dustvane::Script::PlayerMovement> playerMovement;
    engine::Ref<engine::Transform> throwTarget;  // read by no operation
    Alarm pressTimer;                            // the 2 s hold

    // The driver's state (None when there is no driver).
    TutorialState status() const;

    void Start() override;
    void Update() override;

  private:
    void SetStatus(TutorialState state);
    void HandlePointer();
    void OnHeld();
    void OnReleased();
    void OnPressed();
    bool HoldHasLasted();
    void PaceLeap();
    void RetryLeapWithoutTarget();
    void BackOnFoot();
    void CheckFinishLine();
    void Praise();
    void Land(Dustvane::Script::MountAnimalController& target);
    void Steer();
    Dustvane::Script::MountAnimalController* Target() const;
    void SetTimeScale(float scale) const;

    engine::Ref<Dustvane::Script::LevelController> _levelController;
    Alarm _retryTimer;         // runs while a leap whose arc is over waits for a landing
    bool _loggedHold = false;  // "Test !" once per hold while flying
};
