#pragma once
// Where the legal documents live: the makers' web host, from assets/policies.json ("documentHost", an
// https:// address). Empty, or without the file, the policy card opens the copies shipped with the game
// (PoliciesPanel).

#include <string>

namespace content {

// The host the file names; empty without the file, and empty (logged with the file and the field) when the
// field is missing or not a string.
std::string LoadDocumentHost();

}  // namespace content
