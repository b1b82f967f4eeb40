#pragma once
// ProgressPlayerInfo: one rider's marker on the race progress track. Bound to a rider as soon as a line-up
// stands, it follows the rider's progress every frame of the race; when the rider dies it turns grey and
// stays where the rider fell, until the next race binds it again.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

class ProgressPlayerInfo : public engine::Behaviour<ProgressPlayerInfo> {
  public:
    static constexpr glm::vec4 kBotColor{1, 0, 0, 1};
    static constexpr glm::vec4 kSelfColor{0, 0, 1, 1};
    static constexpr glm::vec4 kDeadColor{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::ui::Slider> slider;  // the track position, 0 (start) to 1 (finish)
    engine::Ref<engine::ui::Image> handleImage;
    engine::Ref<engine::GameObject> selfIndicator;  // shown only on the self player's marker

    void Init(PlayerMovement* playerMovement);
    void Update() override;

    PlayerMovement* player() const { return _player.Get(); }

  private:
    engine::Ref<PlayerMovement> _player;
};

}  // namespace Dustvane::Script
