/*
 * Turns a tutorial step into its name; a value outside the four enumerators falls through to
 * "None".
 */
#include "tutorial/TutorialState.h"

const char* ToString(TutorialState state) {
    switch (state) {
        case TutorialState::None:
            return "None";
        case TutorialState::Walk:
            return "Walk";
        case TutorialState::Jump:
            return "Jump";
        case TutorialState::Ride:
            return "Ride";
    }
    return "None";
}
