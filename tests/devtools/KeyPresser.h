#pragma once
// KeyPresser: presses keys from inside a frame, as a key event would (the input state forgets keys when a
// frame begins, so a key injected between frames never reaches a component). Create it before the
// components under test: Update runs in creation order, so theirs see the key in the same frame.

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

class KeyPresser : public engine::Behaviour<KeyPresser> {
  public:
    void Press(std::string key) { _pending.push_back(std::move(key)); }

    void Update() override {
        for (const std::string& key : _pending)
            engine::Input::InjectKey(key);
        _pending.clear();
    }

  private:
    std::vector<std::string> _pending;
};
