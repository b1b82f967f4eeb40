// Opening links: only https, handed to xdg-open as one argument, never through a shell; the documents the
// game ships, only as plain files; in a browser, the site's own paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Browser.h"

using namespace engine;

namespace {

// Swaps the real launcher for one that records each argument list and claims success, so no
// program or page opens. Tests call Browser and compare the recorded lists: an accepted target
// leaves exactly one launch, while a refused one returns false, logs an error and leaves none.
struct BrowserFixture : ::testing::Test {
    std::vector<std::vector<std::string>> launches;
    BrowserFixture() {
        Browser::SetLauncherForTest([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return true;
        });
    }
    // The launcher captures this fixture's pointer, so it must be removed before the fixture goes.
    ~BrowserFixture() override { Browser::SetLauncherForTest(nullptr); }
};

TEST_F(BrowserFixture, HttpsLinkGoesToXdgOpenAsOneArgument) {
    // The ampersand, semicolon and $( ) would mean something to a shell; they must arrive
    // unchanged inside one argument.
    const std::string url = "https://example.com/privacy?lang=en&x=$(id);rm%20-rf";
    EXPECT_TRUE(Browser::Open(url));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(BrowserFixture, EverythingElseIsRefusedAndLogged) {
    // Covers other schemes, an uppercase scheme, missing hosts, whitespace, control characters and
    // non-ASCII letters. The \x7f literal is split because the following "a" is a hex digit and
    // would otherwise join the escape.
    const char* refused[] = {
        "http://example.com",
        "HTTPS://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:a@example.com",
        "example.com",
        "",
        "https://",
        "https:///path",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "https://example.com/\t",
        "https://ex\x7f"
        "ample.com",
        "https://exämple.com",
        "-https://example.com",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Browser::Open(url));
        EXPECT_TRUE(log.HasError("refused"));
    }
    EXPECT_TRUE(launches.empty());
}

TEST_F(BrowserFixture, RefusedLinkIsLoggedWithoutItsControlCharacters) {
    LogCapture log;
    Browser::Open("http://a\nFAKE LOG LINE");
    // The newline and both spaces each become a question mark, so the refused text stays on one
    // log line.
    EXPECT_TRUE(log.HasError("\"http://a?FAKE?LOG?LINE\"")) << log.Text();
}

}  // namespace

TEST_F(BrowserFixture, AShippedDocumentGoesToXdgOpenOnlyWhenItIsAPlainFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("herd-browser-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A directory with a document's name: it exists, yet must be refused because it is not a
    // regular file.
    std::filesystem::create_directories(dir / "folder.pdf");
    const auto document = dir / "Privacy Policy.pdf";
    std::ofstream(document) << "%PDF-1.4";
    EXPECT_TRUE(Browser::OpenFile(document));
    EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"xdg-open", document.string()}}));

    // Forgets the accepted launch, so the final emptiness check speaks only for the refused paths.
    launches.clear();
    for (const std::filesystem::path& refused :
         {dir / "missing.pdf", dir / "folder.pdf", std::filesystem::path("relative.pdf"), dir / "a\nb.pdf"}) {
        SCOPED_TRACE(refused.string());
        LogCapture log;
        EXPECT_FALSE(Browser::OpenFile(refused));
        EXPECT_TRUE(log.HasError("refused"));
    }
    EXPECT_TRUE(launches.empty());
    std::filesystem::remove_all(dir);
}

TEST_F(BrowserFixture, ASitePathOpensRelativeToThePage) {
    // The leading slash becomes "./", so the path resolves against the page's own folder rather
    // than the host's root, and %20 passes through undecoded.
    EXPECT_TRUE(Browser::OpenOnSite("/assets/images/Terms%20Of%20Service.pdf"));
    EXPECT_EQ(
        launches,
        (std::vector<std::vector<std::string>>{{"window.open", "./assets/images/Terms%20Of%20Service.pdf"}}));
    launches.clear();
    // A path starting with two slashes would be read by a browser as another host, so one leading
    // slash is not enough to accept it.
    for (const char* refused : {"", "/", "//evil.example/x", "assets/x.pdf", "/a b.pdf", "/x\n"}) {
        SCOPED_TRACE(refused);
        LogCapture log;
        EXPECT_FALSE(Browser::OpenOnSite(refused));
        EXPECT_TRUE(log.HasError("refused"));
    }
    EXPECT_TRUE(launches.empty());
}
