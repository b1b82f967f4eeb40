#pragma once
// The base of everything a Ref can point at: game objects and components. Each object holds a life
// (LifeHandle) that its Refs copy; it ends when the object is destroyed, so every Ref then reads null.

#include <cstdint>

#include "engine/core/LifeHandle.h"

namespace engine {

class Object {
  public:
    Object();
    // A copy is a new object: it gets a life and an instance id of its own. Assignment copies nothing at all.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment): a no-op
    virtual ~Object();

    uint64_t GetInstanceID() const { return instanceId_; }
    const LifeHandle& life() const { return life_; }
    bool IsDestroyed() const { return !life_.alive(); }

  protected:
    // Called as the object is destroyed: every Ref to it reads null from here on.
    void ReleaseLife() { life_.End(); }

  private:
    LifeHandle life_;
    uint64_t instanceId_;
};

}  // namespace engine
