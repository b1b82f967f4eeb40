#pragma once
// The side of an animal that one obstacle probe watches.

namespace Vexhollow {

enum class IDirection {
    right = 0,   // the probe watches the animal's right side
    left = 1,    // the left side
    middle = 2,  // straight ahead
};

}  // namespace Vexhollow
