#include "devtools/RenameObject.h"

namespace {

void RenameTree(engine::Transform& t, const std::string& keep) {
    engine::GameObject& object = *t.gameObject();
    if (object.name() != keep) object.SetName(RenameObject::kPrefix + object.name());
    for (engine::Transform* child : t.children())
        if (child->gameObject()->activeSelf()) RenameTree(*child, keep);
}

}  // namespace

void RenameObject::Rename() {
    // A copy: the own object's name is the one to compare with, and it must not change under the walk.
    const std::string keep = gameObject()->name();
    RenameTree(*transform(), keep);
}
