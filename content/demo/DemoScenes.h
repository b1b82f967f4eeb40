#pragma once
// The engine's demo scenes (`herdhop --demo NAME`): the backends seen together before any gameplay exists.

#include <string>

namespace content::demo {

// Registers the demo scene builders; returns the build index of the named demo, or -1 for an unknown name.
int RegisterDemo(const std::string& name);

}  // namespace content::demo
