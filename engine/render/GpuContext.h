#pragma once
// GpuContext: which GL context is current, so that GL objects made for one context are never used or deleted
// in another (tests open and close several windows; meshes can outlive all of them). Window reports here.

namespace engine::gpu {

// Counts contexts created so far; GL objects remember the generation they were made in.
int Generation();
// True while a context made by Window is current.
bool HasContext();
// True when GL objects of `generation` can be used (and deleted) now.
inline bool IsCurrent(int generation) {
    return HasContext() && generation == Generation();
}

void OnContextCreated();
void OnContextDestroyed();

}  // namespace engine::gpu
