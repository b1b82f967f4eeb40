/*
 * Joins a configured host with a fixed document path and passes the link to the browser opener.
 */
#include "hud/PoliciesPanel.h"

#include "engine/log/Log.h"
#include "engine/platform/Browser.h"

namespace {
constexpr const char* kTag = "PoliciesPanel";
}

void PoliciesPanel::ShowTerms() {
    ShowTermsOfService();
    ShowPrivacyPolicy();
}

void PoliciesPanel::ShowTermsOfService() {
    OpenDocument(kTermsPath);
}

void PoliciesPanel::ShowPrivacyPolicy() {
    OpenDocument(kPrivacyPath);
}

std::string PoliciesPanel::DocumentLink(std::string_view path) const {
    std::string host = documentHost;
    // The paths begin with a slash, so the host's trailing ones go: "host//" and "/a.pdf" give
    // "host/a.pdf". A host of slashes alone becomes empty and is refused below.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty()) {
        engine::Log::Error(kTag,
                           "policies.json: field \"documentHost\" is empty; the document cannot be opened");
        return {};
    }
    return host + std::string(path);
}

// The opener checks the link itself (https only, no spaces or control characters) and logs a refusal.
void PoliciesPanel::OpenDocument(std::string_view path) {
    std::string link = DocumentLink(path);
    if (!link.empty()) engine::Browser::Open(link);
}
