// Text measuring with the game's font: widths add up, lines wrap at spaces (and inside a word too long for
// the line), non-ASCII Latin decodes, best fit shrinks to the rectangle; a missing font is an error, not a
// crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

struct TextFixture : UiFixture {
    TextFixture() {
        font = Font::Default();
        text = Element("Label", {0, 0}, {400, 300})->gameObject()->AddComponent<Text>();
        text->SetFontSize(50);
    }
    float WidthOf(const char* s) {
        TextLayout layout;
        layout.Build(*font, s, 50, 0);
        return layout.width();
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const TextLayout& layout = text->Layout();
        for (const auto& line : layout.lines()) {
            std::string s;
            for (size_t i = line.begin; i < line.end; ++i)
                utf8::Append(s, layout.glyphs()[i].codepoint);
            out.push_back(s);
        }
        return out;
    }
    Font* font;
    Text* text;
};

}  // namespace

TEST(Utf8, DecodesLatinAndReplacesBadBytes) {
    std::vector<char32_t> cps;
    utf8::Decode("Zoë €\xff", cps);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'Z', U'o', U'ë', U' ', U'€', 0xFFFD}));
    EXPECT_EQ(utf8::CodepointCount("ÅÄÖ"), 3u);
    EXPECT_EQ(utf8::Truncate("ÅÄÖ", 2), "ÅÄ");
}

TEST_F(TextFixture, MeasuresWithTheFont) {
    ASSERT_NE(font, nullptr) << "font at " << Font::DefaultPath();
    float a = WidthOf("Herd"), b = WidthOf("Hop");
    EXPECT_GT(a, 50);
    EXPECT_NEAR(WidthOf("HerdHop"), a + b, 3.0f);  // kerning moves it a little at most
    EXPECT_NEAR(WidthOf("Herd  "), a, 1e-3f);      // trailing spaces do not count
    EXPECT_GT(WidthOf("Zoë"), WidthOf("Zo"));

    text->SetText("Ready");
    EXPECT_NEAR(text->preferredWidth(), WidthOf("Ready"), 1e-3f);
    EXPECT_NEAR(text->preferredHeight(), font->lineHeight() * 50, 1e-3f);
    text->SetText("one\ntwo");
    EXPECT_NEAR(text->preferredHeight(), font->lineHeight() * 100, 1e-3f);
}

TEST_F(TextFixture, WrapsAtSpacesInsideItsRectangle) {
    text->SetText("the quick brown fox jumps");
    std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : text->Layout().lines())
        EXPECT_LE(line.width, 400 + 1e-3f);
    // At 50 units "the quick brown" is wider than 400, "the quick" is not.
    ASSERT_GT(WidthOf("the quick brown"), 400);
    ASSERT_LE(WidthOf("brown fox"), 400);
    EXPECT_EQ(lines, (std::vector<std::string>{"the quick", "brown fox", "jumps"}));

    text->SetWrap(false);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_GT(text->Layout().width(), 400);

    text->SetWrap(true);
    text->SetText("Supercalifragilistic");  // one word wider than the line breaks between letters
    lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (auto& l : lines)
        joined += l;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(TextFixture, AlignmentPlacesLines) {
    text->SetText("Hi");
    text->SetAlignment(TextAnchor::UpperLeft);
    float left = text->Layout().glyphs()[0].pen.x;
    text->SetAlignment(TextAnchor::MiddleCenter);
    float centre = text->Layout().glyphs()[0].pen.x;
    text->SetAlignment(TextAnchor::LowerRight);
    const TextLayout& right = text->Layout();
    EXPECT_NEAR(left, -200, 1e-3f);
    EXPECT_NEAR(centre, -WidthOf("Hi") / 2, 1e-3f);
    EXPECT_NEAR(right.endPen().x, 200, 1e-3f);
    EXPECT_LT(right.glyphs()[0].pen.y, -100);  // baseline near the bottom
}

TEST_F(TextFixture, BestFitShrinksToTheRectangle) {
    text->SetText("A rather long label for a small box");
    text->rectTransform()->SetSizeDelta({300, 120});
    text->SetBestFit(true, 10, 100);
    float size = text->resolvedFontSize();
    EXPECT_LT(size, 50);
    EXPECT_GE(size, 10);
    EXPECT_LE(text->preferredHeight(), 120 + 1e-3f);
    text->SetText("Hi");
    EXPECT_GT(text->resolvedFontSize(), size);
}

// A font that is missing or damaged gives way to the game's font: the problem is logged with the file's path
// and the label still draws.
TEST_F(UiFixture, AMissingFontIsLoggedAndTheLabelDrawsInTheGamesFont) {
    LogCapture log;
    auto* text = Element("Label", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    text->SetFontPath("/nonexistent/font.ttf");
    text->SetText("Hello");
    EXPECT_EQ(text->font(), Font::Default());
    EXPECT_GT(text->preferredWidth(), 0.0f);
    EXPECT_TRUE(log.HasError("/nonexistent/font.ttf"));
    UiMesh mesh;
    UiSystem::BuildMesh(mesh, 1080, 1920);
    EXPECT_EQ(mesh.quadCount(), 5u);
}

// Font files that are not whole fonts: each is refused with a message naming it before FreeType reads it (it
// trusts the file's offsets), and the label draws in the game's font.
TEST_F(UiFixture, ADamagedFontIsRefusedWithAMessageAndTheLabelDrawsInTheGamesFont) {
    std::ifstream in(Font::DefaultPath(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 100000u) << Font::DefaultPath();
    std::string badHeader = whole;
    badHeader[0] = 'X';
    std::string collection =
        "ttcf" + std::string("\0\1\0\0\0\0\0\1\0\0\0\x10", 12);  // face 0 at 16: past the end
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "too short"},
        {"header only", whole.substr(0, 40), "table directory"},
        {"cut in half", whole.substr(0, whole.size() / 2), "runs past the end"},
        {"cut by a byte", whole.substr(0, whole.size() - 1), "runs past the end"},
        {"not a font", badHeader, "not a TrueType or OpenType font"},
        {"a collection cut short", collection, "runs past the end"},
    };
    char pattern[] = "/tmp/herd-font-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const Case& c : cases) {
        const std::string path = (dir / (std::string(c.name) + ".ttf")).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture log;
        auto* text = Element("Label", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
        text->SetFontPath(path);
        text->SetText("Hello");
        EXPECT_EQ(text->font(), Font::Default()) << c.name;
        EXPECT_TRUE(log.HasError(path)) << c.name << ": " << log.Text();
        EXPECT_TRUE(log.HasError(c.message)) << c.name << ": " << log.Text();
        UiMesh mesh;
        UiSystem::BuildMesh(mesh, 1080, 1920);
        EXPECT_EQ(mesh.quadCount(), 5u) << c.name;
        text->gameObject()->SetActive(false);
    }
    std::filesystem::remove_all(dir);
}

// A kerning pair moves the second letter towards the first: "T" and "e" sit closer than their advances, and
// the letter after them is not pulled in by the pair.
TEST_F(TextFixture, KerningMovesTheSecondLetterOfThePair) {
    ASSERT_NE(font, nullptr);
    TextLayout layout;
    layout.Build(*font, "Tex", 50, 0);
    layout.Place(Rect{0, 0, 1000, 100}, TextAnchor::MiddleLeft);
    const auto& g = layout.glyphs();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_LT(g[1].pen.x - g[0].pen.x, WidthOf("T") - 1.0f) << "the font kerns T and e";
    EXPECT_NEAR(g[2].pen.x - g[1].pen.x, WidthOf("ex") - WidthOf("x"), 1e-3f);
}
