/*
 * Starts each object, copies included, with its own life and a rising id.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : life_(LifeHandle::Take(this)), instanceId_(g_nextInstanceId++) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    life_.End();
}

}  // namespace engine
