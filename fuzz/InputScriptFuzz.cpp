// An input script (--input FILE) as a person writes or a recorder leaves it: parsing never throws, every
// event kept has a finite time and point, and the script plays to its end in a bounded number of frames
// without throwing, whatever its clicks name.

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Input::Reset();
    engine::InputScript script;
    script.SetClickResolver([](std::string_view path) -> std::optional<glm::vec2> {
        if (path.empty() || path.size() % 2) return std::nullopt;
        return glm::vec2(540, 960);
    });
    fuzz::NoThrow("parsing the script", [&] { script.Parse(fuzz::Text(data, size), "fuzz.txt"); });
    for (const auto& e : script.events()) {
        FUZZ_CHECK(std::isfinite(e.time), "an event's time is finite");
        FUZZ_CHECK(std::isfinite(e.point.x) && std::isfinite(e.point.y), "an event's point is finite");
    }
    // Each frame applies every event that is due, and a tap holds back the rest for one frame.
    const size_t frames = 2 * script.events().size() + 2;
    fuzz::NoThrow("playing the script", [&] {
        for (size_t frame = 0; frame < frames && !script.finished(); ++frame) {
            engine::Input::BeginFrame();
            script.Feed(std::numeric_limits<float>::infinity());
        }
    });
    FUZZ_CHECK(script.finished(), "a script plays to its end");
    return 0;
}
