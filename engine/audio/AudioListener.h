#pragma once
// AudioListener: the ears of the scene, usually on the camera. Spatial sources are heard from its transform's
// position and orientation; the most recently enabled listener is the one in use.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioListener : public Behaviour<AudioListener> {
  public:
    // The listener in use, or null.
    static AudioListener* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    static Ref<AudioListener> main_;
};

}  // namespace engine
