/*
 * Builds the leaderboard's medals, faces and rows in code and hands them to the resource store as
 * template factories, one for each path. Each builder creates a template root with a
 * RectTransform, then hangs its parts under it with Rect, Fill and Label. Medals and faces are
 * plain pictures, while a row also carries a LeaderboardItem whose pointers are set to the labels
 * and mounting points made here. Registration has to come before a template is requested by its
 * path.
 */
#include "content/LeaderboardTemplates.h"

#include <array>
#include <string>

#include "content/LeaderboardUiParts.h"
#include "engine/resources/Resources.h"
#include "leaderboard/LeaderboardItem.h"

namespace content {

using namespace leaderboard_parts;
using engine::ui::Shape;
using engine::ui::TextAnchor;

namespace {

constexpr glm::vec4 kInk{0.16f, 0.18f, 0.26f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kIconSize = 112.0f;

// Gold, silver and bronze medals with the place on them.
engine::GameObject* BuildRankIcon(int place) {
    // Indexed by place - 1, so place 1 takes entry 0 and place 3 takes entry 2. The index is not
    // checked, so kIconPlaces must not exceed the three colours here and in kRim.
    static constexpr std::array<glm::vec4, 3> kMedal{
        glm::vec4{1.00f, 0.78f, 0.16f, 1}, {0.78f, 0.82f, 0.88f, 1}, {0.86f, 0.52f, 0.26f, 1}};
    static constexpr std::array<glm::vec4, 3> kRim{
        glm::vec4{0.80f, 0.52f, 0.05f, 1}, {0.52f, 0.56f, 0.64f, 1}, {0.60f, 0.32f, 0.14f, 1}};
    engine::GameObject* root = engine::World::Current().CreateTemplate("RankIcon" + std::to_string(place));
    auto* rt = root->AddComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta({kIconSize, kIconSize});
    Fill(rt, Shape::Circle, kMedal[place - 1], 0, 8, kRim[place - 1]);
    // As large as the medal and centred on it, so a wide digit has the full circle before best fit
    // shrinks it. The rim colour returns as the digit's outline.
    auto* number = Rect(root->transform(), "Number", {0.5f, 0.5f}, {0, -4}, {kIconSize, kIconSize});
    Label(number, std::to_string(place), 64, TextAnchor::MiddleCenter, kWhite)
        ->SetOutline(3, kRim[place - 1]);
    return root;
}

// The made-up players' faces: round chicks in five feather colours with eyes, a beak and a comb.
engine::GameObject* BuildCharacter(int n) {
    // One colour for each face, read at n - 1. Raising kCharacterCount above five needs more
    // entries here, or the read runs past the end.
    static constexpr std::array<glm::vec4, 5> kFeathers{glm::vec4{1.00f, 0.97f, 0.88f, 1},
                                                        {1.00f, 0.86f, 0.36f, 1},
                                                        {0.93f, 0.72f, 0.52f, 1},
                                                        {0.62f, 0.82f, 0.96f, 1},
                                                        {0.78f, 0.92f, 0.62f, 1}};
    engine::GameObject* root = engine::World::Current().CreateTemplate("Character" + std::to_string(n));
    auto* rt = root->AddComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta({kIconSize, kIconSize});
    Fill(rt, Shape::Circle, kFeathers[n - 1], 0, 5, kInk);
    auto* t = root->transform();
    // The head's edge is 56 from its centre. The comb spans 39 to 65 in height, so 9 units of it
    // stand out above the head.
    Fill(Rect(t, "Comb", {0.5f, 0.5f}, {0, 52}, {34, 26}), Shape::Circle, {0.90f, 0.20f, 0.20f, 1});
    Fill(Rect(t, "EyeL", {0.5f, 0.5f}, {-22, 12}, {16, 20}), Shape::Circle, kInk);
    Fill(Rect(t, "EyeR", {0.5f, 0.5f}, {22, 12}, {16, 20}), Shape::Circle, kInk);
    auto* beak = Rect(t, "Beak", {0.5f, 0.5f}, {0, -16}, {30, 24});
    // Half a turn about z turns the triangle upside down. It acts on the beak's own transform, so
    // the eyes and comb keep their pose.
    beak->transform()->SetLocalEulerAngles({0, 0, 180});
    Fill(beak, Shape::Triangle, {1.00f, 0.55f, 0.10f, 1});
    return root;
}

// One row, 152 tall: rank (number or icon), face, name and cups on a rounded card.
engine::GameObject* BuildRow(bool self) {
    engine::GameObject* root = engine::World::Current().CreateTemplate(self ? "SelfItem" : "OtherItem");
    auto* rt = root->AddComponent<engine::ui::RectTransform>();
    // Both anchors are the parent's top left corner, so the size delta below is the row's real
    // size and does not grow with the parent.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta({kLeaderboardRowWidth, kLeaderboardRowHeight});
    auto* item = root->AddComponent<::Leaderboard::LeaderboardItem>();
    auto* t = root->transform();

    const glm::vec4 card = self ? glm::vec4{0.30f, 0.62f, 1.00f, 1} : glm::vec4{0.97f, 0.97f, 1.00f, 1};
    const glm::vec4 ink = self ? kWhite : kInk;
    // The inset of 8 makes the card 844 by 136 inside the 860 by 152 row, which leaves 16 units
    // between the cards of touching rows. An outline of 0 means Fill sets none, so only the
    // player's card gets one.
    Fill(Stretch(t, "Card", 8), Shape::RoundedRect, card, 32, self ? 6.0f : 0.0f, {1, 1, 1, 1});

    // Offsets run from the middle of the row's left edge to each part's centre. The rank covers x
    // 25 to 155, the face 174 to 286, the name 290 to 620, the count 623 to 763 and the cup 776 to
    // 840, so widening one part means moving its neighbours.
    const glm::vec2 left{0.0f, 0.5f};
    item->rankText = Label(Rect(t, "Rank", left, {90, 0}, {130, 120}), "", 60, TextAnchor::MiddleCenter, ink);
    // Shares its centre with the rank text, so a medal mounted here takes the number's place.
    item->rankIconPoint = Rect(t, "RankIconPoint", left, {90, 0}, {kIconSize, kIconSize})->transform();
    auto* face = Rect(t, "Face", left, {230, 0}, {kIconSize, kIconSize});
    item->profileIconParent = face->transform();
    // On the other rows the Face rectangle stays bare and serves just as the parent for a profile
    // icon.
    if (self) {
        // The player's own badge: the blue rider's helmet.
        Fill(face, Shape::Circle, {0.12f, 0.36f, 0.86f, 1}, 0, 6, kWhite);
        Fill(Rect(face->transform(), "Visor", {0.5f, 0.5f}, {0, -6}, {70, 30}), Shape::RoundedRect, kWhite,
             15);
    }
    item->nameText = Label(Rect(t, "Name", left, {455, 0}, {330, 110}), "", 52, TextAnchor::MiddleLeft, ink);
    // The count ends just before the cup, beside it.
    item->cupText = Label(Rect(t, "Cups", left, {693, 0}, {140, 110}), "", 52, TextAnchor::MiddleRight, ink);
    Fill(Rect(t, "CupIcon", left, {808, 0}, {64, 64}), Shape::Cup, {1.00f, 0.74f, 0.12f, 1});
    return root;
}

}  // namespace

void RegisterLeaderboardTemplates() {
    // Places and faces count from 1, in the path as in the builder's argument. The lambdas capture
    // the number by value because they may run after the loop variable is gone.
    for (int place = 1; place <= ::Leaderboard::LeaderboardItem::kIconPlaces; ++place)
        engine::Resources::RegisterTemplate(
            ::Leaderboard::LeaderboardItem::kRankIconPath + std::to_string(place),
            [place] { return BuildRankIcon(place); });
    for (int n = 1; n <= ::Leaderboard::LeaderboardItem::kCharacterCount; ++n)
        engine::Resources::RegisterTemplate(
            ::Leaderboard::LeaderboardItem::kCharacterPath + std::to_string(n),
            [n] { return BuildCharacter(n); });
    engine::Resources::RegisterTemplate(kSelfRowTemplate, [] { return BuildRow(true); });
    engine::Resources::RegisterTemplate(kOtherRowTemplate, [] { return BuildRow(false); });
}

}  // namespace content
