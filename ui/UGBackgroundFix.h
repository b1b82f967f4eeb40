#pragma once
// UGBackgroundFix: a background that follows the panels like UGFix; a type of its own so that
// UGBackgroundPanel collects the backgrounds and nothing else.

#include "ui/UGFix.h"

class UGBackgroundFix : public engine::Behaviour<UGBackgroundFix, UGFix> {};
