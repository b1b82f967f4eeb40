/*
 * Keeps named flags in two separate stores, one for bools and one for triggers, plus a clock that
 * Update advances by scaled frame time. Setters add a name on first use; reading, consuming or
 * resetting only looks it up, so an unknown name reads as false and is not added.
 */
#include "engine/render/Animator.h"

#include <cstring>
#include <utility>

#include "engine/time/Time.h"

namespace engine {

bool* Animator::Parameters::Find(std::string_view name) {
    return const_cast<bool*>(std::as_const(*this).Find(name));
}

const bool* Animator::Parameters::Find(std::string_view name) const {
    if (name.size() <= kShortName)
        for (size_t i = 0; i < nearCount_; ++i) {
            const Near& p = near_[i];
            if (p.length == name.size() && std::memcmp(p.name, name.data(), name.size()) == 0)
                return &p.value;
        }
    // Short names are looked up here too: once the four near slots are taken, a fifth short name
    // lives in this list.
    for (const Far& p : far_)
        if (p.name == name) return &p.value;
    return nullptr;
}

void Animator::Parameters::Set(std::string_view name, bool value) {
    if (bool* p = Find(name)) {
        *p = value;
        return;
    }
    if (name.size() <= kShortName && nearCount_ < kNearNames) {
        Near& p = near_[nearCount_++];
        std::memcpy(p.name, name.data(), name.size());
        p.length = static_cast<uint8_t>(name.size());
        p.value = value;
        return;
    }
    far_.push_back({std::string(name), value});
}

void Animator::SetBool(std::string_view name, bool value) {
    bools_.Set(name, value);
}

bool Animator::GetBool(std::string_view name) const {
    const bool* p = bools_.Find(name);
    return p && *p;
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.Set(name, true);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    bool* p = triggers_.Find(name);
    if (!p || !*p) return false;
    *p = false;
    return true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (bool* p = triggers_.Find(name)) *p = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const bool* p = triggers_.Find(name);
    return p && *p;
}

size_t Animator::frameReadSize() const {
    // The offset of triggers_ counts the bytes before it, bools_ included, so this result depends
    // on the order in which the members are declared.
    return static_cast<size_t>(reinterpret_cast<const char*>(&triggers_) -
                               reinterpret_cast<const char*>(this));
}

void Animator::Update() {
    time_ += Time::deltaTime() * speed;
}

}  // namespace engine
