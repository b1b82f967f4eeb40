#pragma once
// NameLabel: the part of a rider's name tag that shows the name. A rider copies its tag's template
// (nameHubPanel) and hands the copy's NameLabel its name; the HUD's name tag derives from it, so the riders
// need to know nothing of the HUD. A tag without one only follows its rider.

#include <string>

#include "engine/core/World.h"

namespace Dustvane::Script {

class NameLabel : public engine::Component {
  public:
    // Called once, right after the rider made its copy of the tag.
    virtual void ShowName(const std::string& name) = 0;
};

}  // namespace Dustvane::Script
