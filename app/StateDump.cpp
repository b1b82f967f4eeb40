#include "app/StateDump.h"

#include <cstdio>
#include <fstream>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace app {

using nlohmann::ordered_json;

ordered_json CollectState() {
    ordered_json state;
    engine::App* app = engine::App::Current();
    state["frame"] = app ? app->frame() : 0;
    state["time"] = engine::Time::time();
    state["realtime"] = engine::Time::realtimeSinceStartup();
    state["timeScale"] = engine::Time::timeScale();
    state["scenes"] = engine::SceneManager::LoadedBuildIndices();
    state["prefs"] = engine::Prefs::ToJson();
    state["render"] = {{"drawCalls", app ? app->drawCalls() : 0}};
    return state;
}

bool WriteState(const std::string& target) {
    std::string text = CollectState().dump(1, ' ') + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::Error("State", "cannot write the state file " + target);
        return false;
    }
    out << text;
    return static_cast<bool>(out);
}

}  // namespace app
