#pragma once
// A loaded scene: a set of root objects with a build index. The World owns scenes and the objects in them.

#include <string>

namespace engine {

struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
};

}  // namespace engine
