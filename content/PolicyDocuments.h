#pragma once
// Where the legal documents live: the makers' web host, from assets/policies.json ("documentHost", an
// https:// address). Without the file the links stay closed, and a tap on one says why (PoliciesPanel).

#include <string>

namespace content {

// The host the file names; empty without the file, and empty (logged with the file and the field) when the
// field is missing or not a string.
std::string LoadDocumentHost();

}  // namespace content
