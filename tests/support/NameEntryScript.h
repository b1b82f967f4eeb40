#pragma once
// The first launch's opening as an input script: accept the policy at 1 s, clear the generated name, type
// "Maya" at 3 s and confirm at 3.5 s (the tutorial then loads).

#include <string>

namespace test_support {

inline std::string NameEntryScript() {
    std::string script =
        "1.0 click Canvas/Popups/PolicyPopup/Card/Accept\n"
        "2.0 click Canvas/Panels/NamePanel/Card/Name\n";
    for (int i = 0; i < 12; ++i)
        script += std::to_string(2.1 + 0.05 * i) + " key Backspace\n";
    script +=
        "3.0 text \"Maya\"\n"
        "3.5 click Canvas/Panels/NamePanel/Card/Confirm\n";
    return script;
}

}  // namespace test_support
