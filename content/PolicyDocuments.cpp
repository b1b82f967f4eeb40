/*
 * Fetches the web host of the legal documents from an optional JSON asset, with an empty string
 * standing for no usable host.
 */
#include "content/PolicyDocuments.h"

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace content {

std::string LoadDocumentHost() {
    std::error_code ec;
    // A missing file is a normal setup and returns quietly; the error_code overload keeps a failed
    // check from throwing.
    if (!std::filesystem::exists(engine::Resources::assetsRoot() / "policies.json", ec)) return {};
    auto json = engine::Resources::LoadJson("policies");  // logs a broken file itself
    if (json && json->is_object()) {
        const auto host = json->find("documentHost");
        if (host != json->end() && host->is_string()) return host->get<std::string>();
    }
    engine::Log::Error("BootInterface",
                       "policies.json: field \"documentHost\" is missing or not a string; "
                       "the documents shipped with the game are opened");
    return {};
}

}  // namespace content
