#pragma once
// PoliciesPanel: opens the legal documents. They ship with the game (the assets' images/ folder): the desktop
// opens the installed copy with the system's opener, a browser opens its own site's copy in a new tab. A
// makers' web host (documentHost, an https:// address the layout fills from the "policies" asset) takes their
// place when one is set. A document that cannot be opened is told to the player (showNotice) and logged.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class PoliciesPanel : public engine::Behaviour<PoliciesPanel> {
  public:
    static constexpr std::string_view kTermsPath = "/assets/images/Terms%20Of%20Service.pdf";
    static constexpr std::string_view kPrivacyPath = "/assets/images/Privacy%20Policy.pdf";

    std::string documentHost;  // e.g. "https://docs.example.com"; empty: the documents shipped with the game
    // Shows the player a short notice (the layout opens the "notification" popup); may be empty.
    std::function<void(const std::string& notice)> showNotice;

    // Both documents, terms of service first.
    void ShowTerms();
    void ShowTermsOfService();
    void ShowPrivacyPolicy();

    // The link to a document path on the host; empty without a host.
    std::string DocumentLink(std::string_view path) const;
    // The shipped copy of a document path: under the assets root, its %20s spaces again.
    static std::filesystem::path ShippedDocument(std::string_view path);

  private:
    void OpenDocument(std::string_view path, std::string_view title);
};
