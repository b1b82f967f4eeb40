#pragma once
// UGWaiting: a marker a designer may put on a waiting indicator. It has no behaviour of its own.

#include "engine/core/GameObject.h"

class UGWaiting : public engine::Behaviour<UGWaiting> {};
