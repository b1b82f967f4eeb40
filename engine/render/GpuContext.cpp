/*
 * Creation raises the generation and destruction leaves it alone, so objects made in an earlier
 * context never match a later one.
 */
#include "engine/render/GpuContext.h"

namespace engine::gpu {

namespace {
int g_generation = 0;
bool g_hasContext = false;
}  // namespace

int Generation() {
    return g_generation;
}
bool HasContext() {
    return g_hasContext;
}

void OnContextCreated() {
    ++g_generation;
    g_hasContext = true;
}

void OnContextDestroyed() {
    g_hasContext = false;
}

}  // namespace engine::gpu
