#pragma once
// The markers around the riders, registered in the resource store:
//   "ColorIndicators/Blue", "ColorIndicators/Red"  a ring on the ground under the self player / a bot
//   "Indicators/Warning"                            the "!" over the self player before its animal turns wild

namespace content {

constexpr const char* kWarningTemplate = "Indicators/Warning";

void RegisterIndicatorTemplates();

}  // namespace content
