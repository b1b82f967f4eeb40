#pragma once
// TutorialState: the step the first-run tutorial is at. The driver (TutorialController) holds the one copy.

enum class TutorialState {
    None = 0,  // waiting for a 2 s press-and-hold; the body walks while the pointer is held
    Walk = 1,  // the hold has lasted 2 s; waiting for the release that leaps
    Jump = 2,  // the rider is in the air; waiting for a press while an animal is targeted
    Ride = 3,  // the rider is on the animal; waiting for the finish line
};

// "None", "Walk", "Jump" or "Ride" (the --state dump and logs).
const char* ToString(TutorialState state);
