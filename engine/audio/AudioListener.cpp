/*
 * Keeps one current listener: enabling takes the slot, and disabling clears it only for its
 * holder.
 */
#include "engine/audio/AudioListener.h"

namespace engine {

Ref<AudioListener> AudioListener::main_;

AudioListener* AudioListener::main() {
    return main_.Get();
}

void AudioListener::OnEnable() {
    main_ = this;
}

void AudioListener::OnDisable() {
    if (main_ == this) main_ = nullptr;
}

}  // namespace engine
