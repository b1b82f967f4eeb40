#include "tests/engine/core/DeclaredTargetHolder.h"

// DeclaredTarget is never defined in this file: the Ref is copied with its target's type only declared.
DeclaredTargetHolder::DeclaredTargetHolder(const DeclaredTargetHolder& other) = default;
