#pragma once
// RUITextType: which label of a popup a RUISetText writes to.

#include <cstdint>

enum class RUITextType : int32_t {
    title = 0,
    text = 1,
};
