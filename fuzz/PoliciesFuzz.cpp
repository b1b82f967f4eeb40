// assets/policies.json as an install (or a careless edit) may leave it: reading it never throws; the host is
// the file's "documentHost" text or nothing; and the links the policy panel makes from it never throw and
// never reach the opener unless they are plain https links.

#include "content/PolicyDocuments.h"
#include "engine/platform/Browser.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "hud/PoliciesPanel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::filesystem::path dir = [] {
        auto d = fuzz::Scratch("policies");
        engine::Resources::SetAssetsRoot(d);
        // Nothing is started: the opener only says what it would open.
        engine::Browser::SetLauncherForTest([](const std::vector<std::string>&) { return true; });
        return d;
    }();
    const std::string text = fuzz::Text(data, size);
    fuzz::WriteFile(dir / "policies.json", text);

    std::string host;
    fuzz::NoThrow("reading the policies", [&] { host = content::LoadDocumentHost(); });
    if (!host.empty()) {
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object() && parsed.contains("documentHost") &&
                       parsed["documentHost"] == host,
                   "the host is the file's own documentHost");
    }
    PoliciesPanel panel;
    panel.documentHost = host;
    for (std::string_view path : {PoliciesPanel::kTermsPath, PoliciesPanel::kPrivacyPath}) {
        std::string link;
        bool opened = false;
        fuzz::NoThrow("making a document link", [&] {
            link = panel.DocumentLink(path);
            opened = !link.empty() && engine::Browser::Open(link);
        });
        if (opened) FUZZ_CHECK(link.rfind("https://", 0) == 0, "only https links are opened");
    }
    return 0;
}
