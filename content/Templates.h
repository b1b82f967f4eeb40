#pragma once
// The tags the level's solid things carry, shared by the level builder (Levels.h) and the animals' probes
// (AnimalTemplates.h). The templates themselves are registered by path in AnimalTemplates.h,
// RiderTemplates.h and Levels.h.

namespace content {

// The tags of the level's solid things: obstacles kill a rider who touches them, rails only hold the field
// in. Animals swerve from both.
inline constexpr const char* kBlockTag = "Block";
inline constexpr const char* kRailTag = "Rail";

}  // namespace content
