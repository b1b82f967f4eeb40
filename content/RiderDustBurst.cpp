/*
 * Emits through the DustPuffs beside it, if there is one; a positive lifetime starts the destroy
 * timer either way.
 */
#include "content/RiderDustBurst.h"

#include "engine/render/DustPuffs.h"
#include "engine/routine/Routine.h"

namespace content {

void RiderDustBurst::OnEnable() {
    if (auto* dust = GetComponent<engine::DustPuffs>()) dust->Emit(puffs);
    if (destroyAfter > 0)
        engine::Routines::Invoke(this, destroyAfter, [this] { engine::Destroy(gameObject()); });
}

}  // namespace content
