#pragma once
// The race camera, registered in the resource store as "Cameras/Follow": the main camera behind and above the
// self player, pitched down the track, following it smoothly once the player's controller points it there.

namespace content {

constexpr const char* kCameraTemplate = "Cameras/Follow";

void RegisterCameraTemplates();

}  // namespace content
