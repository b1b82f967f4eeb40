// Draws an interface into a hidden off-screen window (SDL_VIDEODRIVER=offscreen, GL 3.3 core) and checks what
// a person would see: the panel's colour inside it, its rounded corners showing the background, letters on
// the button and the label. The frame is saved as ui_render.png beside the test binary for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/OffscreenGlWindow.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

using test_support::DriverAllocationsIgnored;

struct Pixels {
    int w, h;
    float scale;  // pixels per canvas unit
    std::vector<unsigned char> rgba;
    // Canvas coordinates in, origin bottom left like GL's.
    glm::ivec3 At(glm::vec2 canvas) const {
        int x = static_cast<int>(canvas.x * scale), y = static_cast<int>(canvas.y * scale);
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 6) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tolerance)));
}

}  // namespace

TEST_F(UiFixture, RendersRoundedPanelButtonAndText) {
    width = 540;
    height = 960;  // half the reference: 0.5 pixels per canvas unit
    [[maybe_unused]] DriverAllocationsIgnored ignoreDriver;
    test_support::OffscreenGlWindow gl("ui", width, height);
    if (!gl.context) GTEST_SKIP() << "no off-screen GL context: " << SDL_GetError();

    // A rounded panel (warm white) with a title, and a blue button with a label, over a dark background.
    Image* panel = Panel("Panel", {0, 0}, {900, 1000});
    panel->SetColor({0.98f, 0.95f, 0.88f, 1.0f});
    panel->SetCornerRadius(80);
    panel->SetOutline(8, {0.35f, 0.25f, 0.15f, 1.0f});
    Text* title =
        Element("Title", {0, 330}, {820, 160}, panel->gameObject())->gameObject()->AddComponent<Text>();
    title->SetText("Herd Hop · Zoë");
    title->SetFontSize(96);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor({0.15f, 0.1f, 0.05f, 1.0f});

    Image* buttonImage = Panel("Play", {0, -250}, {600, 180}, panel->gameObject());
    buttonImage->SetColor({0.2f, 0.5f, 0.95f, 1.0f});
    buttonImage->SetCornerRadius(90);
    buttonImage->gameObject()->AddComponent<Button>()->targetGraphic = buttonImage;
    Text* label =
        Element("Label", {0, 0}, {600, 180}, buttonImage->gameObject())->gameObject()->AddComponent<Text>();
    label->SetText("PLAY");
    label->SetFontSize(90);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetShadow({4, -4}, {0, 0, 0, 0.5f});

    // A row of icons between them.
    const Shape icons[] = {Shape::Circle, Shape::Ring, Shape::Triangle, Shape::Arrow,     Shape::Check,
                           Shape::Hand,   Shape::Cup,  Shape::Star,     Shape::SpeakerOn, Shape::SpeakerOff};
    for (int i = 0; i < 10; ++i) {
        Image* icon =
            Panel("Icon" + std::to_string(i), {-360 + 80.0f * i, 40}, {70, 70}, panel->gameObject());
        icon->SetShape(icons[i]);
        icon->SetColor({0.9f, 0.45f, 0.1f, 1.0f});
        icon->SetRaycastTarget(false);
    }
    Frame();

    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    UiSystem::Render(width, height);
    EXPECT_EQ(UiSystem::lastDrawCalls(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    Pixels px{width, height, 0.5f, std::vector<unsigned char>(static_cast<size_t>(width) * height * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png("ui_render.png", width, height, 4, px.rgba.data(), width * 4);
    UiSystem::ReleaseGraphics();

    const glm::ivec3 background{26, 51, 77}, cream{250, 242, 224}, blue{51, 128, 242};
    EXPECT_TRUE(Near(px.At({540, 1200}), cream));      // inside the panel, between title and icons
    EXPECT_TRUE(Near(px.At({92, 462}), background));   // the panel's bottom-left corner is cut round
    EXPECT_FALSE(Near(px.At({92, 962}), background));  // the middle of its left edge is not
    EXPECT_TRUE(Near(px.At({300, 710}), blue));        // the button, left of its label

    // Letters: dark pixels along the title's line, light ones across the button's label.
    int titleInk = 0, labelInk = 0;
    for (float x = 150; x < 930; x += 2) {
        if (px.At({x, 1290}).r < 120) ++titleInk;
        glm::ivec3 c = px.At({x, 710});
        if (c.r > 200 && c.g > 200 && c.b > 200) ++labelInk;
    }
    EXPECT_GT(titleInk, 20);
    EXPECT_GT(labelInk, 10);
}

// What is drawn is the interface as it stands when the frame is drawn: a panel moved, recoloured and a
// second one switched on after the frame's interface update (as a tween or a late update does) all show.
TEST_F(UiFixture, DrawsTheInterfaceAsItIsWhenTheFrameIsDrawn) {
    width = 540;
    height = 960;
    [[maybe_unused]] DriverAllocationsIgnored ignoreDriver;
    test_support::OffscreenGlWindow gl("ui", width, height);
    if (!gl.context) GTEST_SKIP() << "no off-screen GL context: " << SDL_GetError();
    auto draw = [&] {
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        UiSystem::Render(width, height);
        Pixels px{width, height, 0.5f, std::vector<unsigned char>(static_cast<size_t>(width) * height * 4)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
        return px;
    };
    const glm::ivec3 background{26, 51, 77}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    Image* panel = Panel("Panel", {0, 0}, {300, 300});
    panel->SetColor({1, 0, 0, 1});
    Image* later = Panel("Later", {0, -600}, {300, 300});
    later->SetColor({0, 0, 1, 1});
    later->gameObject()->SetActive(false);
    Frame();
    Pixels first = draw();
    EXPECT_TRUE(Near(first.At(At({0, 0})), red));
    EXPECT_TRUE(Near(first.At(At({0, -600})), background));

    Frame();
    panel->rectTransform()->SetAnchoredPosition({0, 600});
    panel->SetColor({0, 1, 0, 1});
    later->gameObject()->SetActive(true);
    Pixels second = draw();
    UiSystem::ReleaseGraphics();
    EXPECT_TRUE(Near(second.At(At({0, 0})), background)) << "the panel left its old place";
    EXPECT_TRUE(Near(second.At(At({0, 600})), green));
    EXPECT_TRUE(Near(second.At(At({0, -600})), blue));
}

namespace {

// The ink of a frame (dark pixels on the white ground) split into 8-connected pieces: each piece's pixel
// count and its left and right edges in pixels.
struct Piece {
    int pixels = 0, left = 1 << 30, right = -1;
};
std::vector<Piece> InkPieces(const Pixels& px) {
    std::vector<int> label(static_cast<size_t>(px.w) * px.h, -1);
    std::vector<Piece> pieces;
    std::vector<int> stack;
    auto ink = [&](int i) { return px.rgba[static_cast<size_t>(i) * 4] < 128; };
    for (int start = 0; start < px.w * px.h; ++start) {
        if (!ink(start) || label[start] >= 0) continue;
        Piece piece;
        const int id = static_cast<int>(pieces.size());
        stack.assign(1, start);
        label[start] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % px.w, y = i / px.w;
            ++piece.pixels;
            piece.left = std::min(piece.left, x);
            piece.right = std::max(piece.right, x);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= px.w || ny >= px.h) continue;
                    const int n = ny * px.w + nx;
                    if (ink(n) && label[n] < 0) {
                        label[n] = id;
                        stack.push_back(n);
                    }
                }
        }
        pieces.push_back(piece);
    }
    std::erase_if(pieces, [](const Piece& p) { return p.pixels < 30; });  // specks of the soft edge
    return pieces;
}

}  // namespace

// Arabic drawn as a reader expects it: "salaam" is two pieces of ink, the joined seen-lam-alef and the meem
// that alef does not join, with the joined piece on the right, where the word begins. The same letters apart
// are four pieces. The frame is saved as ui_arabic.png beside the test binary for a look.
TEST_F(UiFixture, ArabicIsDrawnJoinedAndRightToLeft) {
    width = 540;
    height = 960;
    [[maybe_unused]] DriverAllocationsIgnored ignoreDriver;
    test_support::OffscreenGlWindow gl("arabic", width, height);
    if (!gl.context) GTEST_SKIP() << "no off-screen GL context: " << SDL_GetError();
    Text* word = Element("Word", {0, 0}, {1000, 400})->gameObject()->AddComponent<Text>();
    word->SetFontSize(260);
    word->SetAlignment(TextAnchor::MiddleCenter);
    word->SetColor({0, 0, 0, 1});

    auto draw = [&](const char* text, const char* file) {
        word->SetText(text);
        Frame();
        glViewport(0, 0, width, height);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        UiSystem::Render(width, height);
        Pixels px{width, height, 0.5f, std::vector<unsigned char>(static_cast<size_t>(width) * height * 4)};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
        if (file) {
            stbi_flip_vertically_on_write(1);
            stbi_write_png(file, width, height, 4, px.rgba.data(), width * 4);
        }
        return InkPieces(px);
    };
    const std::vector<Piece> joined = draw("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "ui_arabic.png");
    ASSERT_EQ(joined.size(), 2u) << "seen, lam and alef join; meem stands apart";
    const Piece& big = joined[0].pixels > joined[1].pixels ? joined[0] : joined[1];
    const Piece& small = joined[0].pixels > joined[1].pixels ? joined[1] : joined[0];
    EXPECT_GT(big.left, small.right) << "the word begins at the right";
    EXPECT_EQ(draw("\xD8\xB3 \xD9\x84 \xD8\xA7 \xD9\x85", nullptr).size(), 4u) << "letters apart do not join";
    UiSystem::ReleaseGraphics();
}

// Labels in many scripts, each from its own font, still draw in one call: every glyph is in one atlas.
TEST_F(UiFixture, ManyScriptsDrawInOneCall) {
    width = 540;
    height = 960;
    [[maybe_unused]] DriverAllocationsIgnored ignoreDriver;
    test_support::OffscreenGlWindow gl("scripts", width, height);
    if (!gl.context) GTEST_SKIP() << "no off-screen GL context: " << SDL_GetError();
    const char* names[] = {"Zo\xC3\xAB", "\xE5\xB0\x8F\xE6\x98\x8E", "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85",
                           "\xE0\xA4\x85\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\x9C\xE0\xA5\x81\xE0\xA4\xA8",
                           "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2"};
    float y = 600;
    for (const char* name : names) {
        Text* label = Element(name, {0, y}, {900, 200})->gameObject()->AddComponent<Text>();
        label->SetText(name);
        label->SetFontSize(120);
        EXPECT_EQ(label->missingGlyphs(), 0) << name;
        y -= 250;
    }
    Frame();
    UiSystem::Render(width, height);
    EXPECT_EQ(UiSystem::lastDrawCalls(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    UiSystem::ReleaseGraphics();
}
