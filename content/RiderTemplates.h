#pragma once
// The riders and what they bring into a race, registered in the resource store:
//   "Riders/Self", "Riders/Bot"   the riders in blue and red, each starting on a bird
//   "Riders/MountDetector"        the landing-target trigger with its ring on the ground
//   "Effects/DustBurst"           the dust where a rider dies; "Effects/LandingDust" the dust of a landing
// RegisterRiderContent registers these and the animal, indicator, camera and name tag templates they use.

namespace content {

constexpr const char* kSelfRiderTemplate = "Riders/Self";
constexpr const char* kBotRiderTemplate = "Riders/Bot";
constexpr const char* kMountDetectorTemplate = "Riders/MountDetector";
constexpr const char* kDeathDustTemplate = "Effects/DustBurst";
constexpr const char* kLandingDustTemplate = "Effects/LandingDust";

void RegisterRiderTemplates();
// Every template of the riders and animals: the riders, the bird, the markers, the warning and the camera.
void RegisterRiderContent();

}  // namespace content
