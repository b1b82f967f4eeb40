// Text in every script: Arabic joins and reads right to left, Hebrew beside Latin keeps each in its own
// order, Devanagari and Thai marks sit on their letters, Chinese and Japanese come from a fallback font, and
// letters no font has are counted. Needs the fonts of the project's package list (Noto).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextShaper.h"

using namespace engine::ui;

namespace {

struct Shaping : ::testing::Test {
    void SetUp() override {
        font = Font::Default();
        ASSERT_NE(font, nullptr) << Font::DefaultPath();
    }
    // The clusters (code point indices) of the laid-out glyphs, left to right.
    std::vector<uint32_t> VisualClusters(const char* text) {
        layout.Build(*font, text, 50, 0);
        layout.Place(Rect{0, 0, 2000, 100}, TextAnchor::MiddleLeft);
        std::vector<uint32_t> out;
        for (const auto& g : layout.glyphs())
            if (out.empty() || out.back() != g.cluster) out.push_back(g.cluster);
        return out;
    }
    Font* font = nullptr;
    TextLayout layout;
};

}  // namespace

// Arabic letters take their joined forms (a letter inside a word is not drawn as it is alone), and the word
// runs right to left: its first letter is the rightmost glyph.
TEST_F(Shaping, ArabicJoinsAndRunsRightToLeft) {
    const ShapedText& alone = TextShaper::Shape(*font, "\xD8\xB3");  // seen, alone
    ASSERT_EQ(alone.glyphs.size(), 1u);
    const uint32_t isolated = alone.glyphs[0].glyph;
    const ShapedText& word = TextShaper::Shape(*font, "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");  // salaam
    EXPECT_EQ(word.missingGlyphs, 0);
    EXPECT_EQ(word.levels[0], 1) << "Arabic is right to left";
    ASSERT_FALSE(word.glyphs.empty());
    EXPECT_NE(word.glyphs[0].glyph, isolated) << "the first letter takes its initial form";

    EXPECT_EQ(VisualClusters("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85").front(), 3u)
        << "the last letter is leftmost";
    EXPECT_EQ(VisualClusters("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85").back(), 0u);
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_TRUE(layout.lines()[0].rightToLeft);
    EXPECT_GT(layout.CaretPen(0).x, layout.CaretPen(4).x) << "reading starts at the right";
}

// Mixed names keep each script in its reading order, and the paragraph's first strong letter decides which
// side it starts on.
TEST_F(Shaping, MixedScriptsOrderAsTheBidirectionalAlgorithmSays) {
    // "abc שלום": Latin left to right, then the Hebrew word reversed.
    EXPECT_EQ(VisualClusters("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
              (std::vector<uint32_t>{0, 1, 2, 3, 7, 6, 5, 4}));
    EXPECT_FALSE(layout.lines()[0].rightToLeft);
    // "שלום abc": a right-to-left paragraph, so the Latin word stands at the left, still in its own order.
    EXPECT_EQ(VisualClusters("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc"),
              (std::vector<uint32_t>{5, 6, 7, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(layout.lines()[0].rightToLeft);
    // Digits inside Arabic read left to right.
    std::vector<uint32_t> digits = VisualClusters("\xD8\xB3 12");
    EXPECT_EQ(digits, (std::vector<uint32_t>{2, 3, 1, 0}));
}

// Devanagari's short i is written before the consonant it follows, and Thai marks stack on their letter: each
// is one cluster, so a line never breaks inside it, and the marks add no width of their own.
TEST_F(Shaping, DevanagariAndThaiShapeIntoClusters) {
    const ShapedText& ki = TextShaper::Shape(*font, "\xE0\xA4\x95\xE0\xA4\xBF");  // ka + vowel sign i
    EXPECT_EQ(ki.missingGlyphs, 0);
    ASSERT_EQ(ki.glyphs.size(), 2u);
    EXPECT_EQ(ki.clusterStart, (std::vector<uint8_t>{1, 0}));
    const Font* devanagari = ki.glyphs[0].font;
    ASSERT_NE(devanagari, font) << "the game's font has no Devanagari: a fallback font draws it";
    const uint32_t ka = devanagari->GlyphIndex(U'\u0915');
    EXPECT_NE(ki.glyphs[0].glyph, ka) << "the vowel sign comes first";
    EXPECT_EQ(ki.glyphs[1].glyph, ka);

    const ShapedText& thi =
        TextShaper::Shape(*font, "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88");  // tho + ii + mai ek
    EXPECT_EQ(thi.missingGlyphs, 0);
    EXPECT_EQ(thi.clusterStart, (std::vector<uint8_t>{1, 0, 0}));
    ASSERT_EQ(thi.glyphs.size(), 3u);
    const ShapedText& tho = TextShaper::Shape(*font, "\xE0\xB8\x97");
    EXPECT_NEAR(thi.advances[0], tho.advances[0], 1e-4f) << "the marks take no room";
}

// Chinese and Japanese come from a fallback font, every letter drawn; a long run wraps between letters.
TEST_F(Shaping, ChineseAndJapaneseDrawFromAFallbackFontAndWrapBetweenLetters) {
    for (const char* text : {"\xE5\xB0\x8F\xE6\x98\x8E", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",
                             "\xED\x95\x9C\xEA\xB8\x80"}) {  // 小明, さくら, 한글
        const ShapedText& shaped = TextShaper::Shape(*font, text);
        EXPECT_EQ(shaped.missingGlyphs, 0) << text;
        for (const ShapedGlyph& g : shaped.glyphs) {
            EXPECT_NE(g.font, font) << text;
            EXPECT_NE(g.glyph, 0u) << text;
        }
    }
    std::string run;
    for (int i = 0; i < 20; ++i)
        run += "\xE5\xB0\x8F";
    layout.Build(*font, run, 50, 400);
    EXPECT_GE(layout.lines().size(), 2u);
    for (const auto& line : layout.lines())
        EXPECT_LE(line.width, 400 + 1e-3f);
}

// Letters that no font has are counted (they show as boxes); spaces, line feeds and joiners are not letters.
TEST_F(Shaping, CountsLettersNoFontHas) {
    struct Case {
        const char* text;
        int missing;
    } cases[] = {
        {"Zo\xC3\xAB \xD0\x94\xD0\xB0\xD1\x80\xD1\x8C\xD1\x8F", 0},  // Zoë Дарья
        {"a\xCD\xB8"
         "b\xCD\xB9",
         2},                                   // two unassigned code points
        {" \n\t\xE2\x80\x8D\xE2\x80\x8F", 0},  // space, line feed, tab, ZWJ, RLM
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextShaper::Shape(*font, c.text).missingGlyphs, c.missing) << c.text;
}

// A shaped text is kept: laying the same text out again shapes nothing.
TEST_F(Shaping, TheSameTextIsShapedOnce) {
    layout.Build(*font, "Herd Hop \xE5\xB0\x8F\xE6\x98\x8E", 50, 0);
    const uint64_t before = TextShaper::shapedCount();
    for (int i = 0; i < 10; ++i)
        layout.Build(*font, "Herd Hop \xE5\xB0\x8F\xE6\x98\x8E", 40.0f + static_cast<float>(i), 300);
    EXPECT_EQ(TextShaper::shapedCount(), before);
}

// Where there are no system fonts (the browser), fallback fonts come from a list, and a large one is fetched
// the first time one of its letters shows: until it is there the letters count as missing, once it is they
// are drawn, and it is asked for only once.
TEST_F(Shaping, AFontFetchedWhenNeededDrawsItsLettersOnceItIsThere) {
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    FontFallback::SetSearchList({"/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf"});
    std::vector<std::string> asked;
    std::function<void(const std::string&)> deliver;
    FontFallback::SetLateFonts({{"fonts/cjk.otf", {{0x3000, 0x30FF}, {0x4E00, 0x9FFF}}}},
                               [&](const std::string& url, std::function<void(const std::string&)> done) {
                                   asked.push_back(url);
                                   deliver = std::move(done);
                               });
    EXPECT_EQ(TextShaper::Shape(*font, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D").missingGlyphs, 0)
        << "Hebrew is listed";
    EXPECT_EQ(TextShaper::Shape(*font, "\xE5\xB0\x8F\xE6\x98\x8E").missingGlyphs, 2) << "not here yet";
    EXPECT_EQ(TextShaper::Shape(*font, "\xE3\x81\x95").missingGlyphs, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"fonts/cjk.otf"}));
    ASSERT_TRUE(deliver);
    deliver(cjk);
    EXPECT_EQ(TextShaper::Shape(*font, "\xE5\xB0\x8F\xE6\x98\x8E").missingGlyphs, 0);
    EXPECT_EQ(TextShaper::Shape(*font, "\xE0\xB8\x97").missingGlyphs, 1) << "Thai is in no listed font";
    EXPECT_EQ(asked.size(), 1u);
    FontFallback::SetLateFonts({}, nullptr);
    FontFallback::SetSearchList({});
}
