#pragma once
// A component whose Ref points at a class it only declares; its copy constructor is compiled in
// DeclaredTargetHolder.cpp, where that class stays incomplete.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DeclaredTarget;

class DeclaredTargetHolder : public engine::Behaviour<DeclaredTargetHolder> {
public:
    DeclaredTargetHolder() = default;
    DeclaredTargetHolder(const DeclaredTargetHolder& other);

    engine::Ref<DeclaredTarget> target;
};
