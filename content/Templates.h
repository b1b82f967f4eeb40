#pragma once
// The templates a designer would make in an editor, registered in the resource store by path:
//   "Animals/Chicken"       the rideable bird
//   "Riders/Self", "Riders/Bot"   the riders, each starting on a chicken
//   "Effects/DustBurst"     the puff made where a rider dies
//   "Riders/MountDetector"  the landing-target ring under a flying rider
//   "Levels/1" to "Levels/3"  the race tracks, from assets/levels/<n>.json (Levels.h)

namespace content {

// The tags of the level's solid things: obstacles kill a rider who touches them, rails only hold the field
// in. Animals swerve from both.
inline constexpr const char* kBlockTag = "Block";
inline constexpr const char* kRailTag = "Rail";

void RegisterActorTemplates();

}  // namespace content
