#include "engine/render/Animator.h"

#include "engine/time/Time.h"

namespace engine {

Animator::Parameter* Animator::Find(std::vector<Parameter>& list, std::string_view name) {
    for (Parameter& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::vector<Parameter>& list, std::string_view name) const {
    for (const Parameter& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::Set(std::vector<Parameter>& list, std::string_view name, bool value) {
    if (Parameter* p = Find(list, name)) {
        p->value = value;
        return;
    }
    list.push_back({std::string(name), value});
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(bools_, name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(bools_, name);
    return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Set(triggers_, name, true);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    Parameter* p = Find(triggers_, name);
    if (!p || !p->value) return false;
    p->value = false;
    return true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(triggers_, name)) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(triggers_, name);
    return p && p->value;
}

void Animator::Update() {
    time_ += Time::deltaTime() * speed;
}

}  // namespace engine
