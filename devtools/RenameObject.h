#pragma once
// RenameObject: before its first frame, marks the names of its object's active descendants with "run:" —
// every one whose name differs from the name of the object carrying this component.

#include "engine/core/World.h"

class RenameObject : public engine::Behaviour<RenameObject> {
  public:
    static constexpr const char* kPrefix = "run:";

    void Start() override { Rename(); }
    // Each call adds the prefix again.
    void Rename();
};
