#pragma once
// TutorialController: the tutorial driver. It holds the tutorial state, survives scene loads (a second copy
// destroys itself) and, whenever no tutorial step logic is loaded, hides the steering arrows and puts the
// time scale back to 1 — so the slow-downs of the tutorial never leak into the races after it.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/TutorialState.h"

class TutorialController : public engine::Behaviour<TutorialController> {
  public:
    static TutorialController* Instance;

    engine::Ref<PlayerTutorialController> playerTutorialController;  // the loaded scene's step logic
    TutorialState status = TutorialState::None;                      // the only copy of the state

    // The state of the driver, None when there is no driver.
    static TutorialState CurrentStatus();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void FillSelfPlayer();
    void ResetWithoutStepLogic();
};
