// Draws an interface into a hidden off-screen window (SDL_VIDEODRIVER=offscreen, GL 3.3 core) and checks what
// a person would see: the panel's colour inside it, its rounded corners showing the background, letters on
// the button and the label. The frame is saved as ui_render.png beside the test binary for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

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
