#pragma once
// PoliciesPanel: opens the legal documents in the system's web browser. The documents live on the makers'
// web host, a setting (documentHost, an https:// address) that the layout fills from the "policies" asset;
// the engine's opener refuses anything that is not a plain https link.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class PoliciesPanel : public engine::Behaviour<PoliciesPanel> {
  public:
    static constexpr std::string_view kTermsPath = "/assets/images/Terms%20Of%20Service.pdf";
    static constexpr std::string_view kPrivacyPath = "/assets/images/Privacy%20Policy.pdf";

    std::string documentHost;  // e.g. "https://docs.example.com"

    // Both documents, terms of service first.
    void ShowTerms();
    void ShowTermsOfService();
    void ShowPrivacyPolicy();

    // The link to a document path on the host; empty (and logged) without a usable host.
    std::string DocumentLink(std::string_view path) const;

  private:
    void OpenDocument(std::string_view path);
};
