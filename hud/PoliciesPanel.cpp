#include "hud/PoliciesPanel.h"

#include "engine/log/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"

namespace {
constexpr const char* kTag = "PoliciesPanel";
constexpr std::string_view kAssetsPrefix = "/assets/";

std::string Decoded(std::string_view path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path.substr(i, 3) == "%20") {
            out += ' ';
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}
}  // namespace

void PoliciesPanel::ShowTerms() {
    ShowTermsOfService();
    ShowPrivacyPolicy();
}

void PoliciesPanel::ShowTermsOfService() {
    OpenDocument(kTermsPath, "Terms of Service");
}

void PoliciesPanel::ShowPrivacyPolicy() {
    OpenDocument(kPrivacyPath, "Privacy Policy");
}

std::string PoliciesPanel::DocumentLink(std::string_view path) const {
    std::string host = documentHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty()) return {};
    return host + std::string(path);
}

std::filesystem::path PoliciesPanel::ShippedDocument(std::string_view path) {
    if (path.substr(0, kAssetsPrefix.size()) == kAssetsPrefix) path.remove_prefix(kAssetsPrefix.size());
    return engine::Resources::assetsRoot() / Decoded(path);
}

// The opener checks what it is given (https links, plain files, the site's own paths) and logs a refusal.
void PoliciesPanel::OpenDocument(std::string_view path, std::string_view title) {
    bool opened = false;
    std::string where;     // what was asked for, for the log
    std::string readable;  // a copy on this machine the player can open by hand
    if (std::string link = DocumentLink(path); !link.empty()) {
        opened = engine::Browser::Open(link);
        where = link;
    } else if (engine::Platform::kBrowser) {
        opened = engine::Browser::OpenOnSite(path);
    } else {
        const std::filesystem::path file = ShippedDocument(path);
        opened = engine::Browser::OpenFile(file);
        where = file.string();
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) readable = where;
    }
    if (opened) return;
    engine::Log::Error(kTag, "the " + std::string(title) + " could not be opened" +
                                 (where.empty() ? std::string() : " (" + where + ")"));
    if (showNotice)
        showNotice("The " + std::string(title) + " could not be opened." +
                   (readable.empty() ? std::string() : " You will find it at " + readable + "."));
}
