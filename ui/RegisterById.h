#pragma once
// RegisterById: how every registry of the panel framework fills its map. Elements go in in hierarchy order,
// each under its own id; a second element with an id already taken is a layout error, logged, and the
// registration stops there (later elements are not registered).

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"

// `before` runs on each element before its id is checked and `after` once it has been added (a popup parks
// itself before, a panel opens or parks itself after). Returns false when registration stopped at a
// duplicate.
template <class T, class IdOf, class Before, class After>
bool RegisterById(std::map<std::string, engine::Ref<T>>& map, const std::vector<T*>& elements, IdOf idOf,
                  Before before, After after, const char* registry) {
    for (T* element : elements) {
        before(*element);
        const std::string& id = idOf(*element);
        if (map.contains(id)) {
            engine::Log::Error(registry, "\"" + element->gameObject()->name() + "\" has the id \"" + id +
                                             "\" of an element already registered; registration stops here");
            return false;
        }
        map.emplace(id, element);
        after(*element);
    }
    return true;
}

// The registered element with this id, or null (none registered, or it has been destroyed).
template <class T>
T* FindById(const std::map<std::string, engine::Ref<T>>& map, const std::string& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.Get();
}
