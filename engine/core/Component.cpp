/*
 * Binds a component to its object and passes changes of its enabled flag and paused frame hooks on
 * to the World, which relists it once it is registered.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

void Component::BindTo(GameObject* owner) {
    gameObject_ = owner;
    transform_ = owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::PauseFrameHooks(unsigned hooks) {
    // Nothing to relist when the bits are already set: pausing 1 while 3 is paused leaves 3.
    if ((pausedHooks_ | hooks) == pausedHooks_) return;
    pausedHooks_ |= hooks;
    if (registered_) gameObject_->world_->Relist(this);
}

void Component::ResumeFrameHooks(unsigned hooks) {
    if ((pausedHooks_ & ~hooks) == pausedHooks_) return;
    pausedHooks_ &= ~hooks;
    if (registered_) gameObject_->world_->Relist(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (registered_) gameObject_->world_->Relist(this);
    // A component not yet awake just keeps the new flag.
    if (!gameObject_ || gameObject_->isTemplate() || !awoken_) return;
    if (!gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->world_->EnableComponent(this);
    else
        gameObject_->world_->DisableComponent(this);
}

}  // namespace engine
