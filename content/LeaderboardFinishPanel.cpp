// The "Finish" panel's layout: a backdrop over the race, the leaderboard list in the middle (over a hint that
// shows while the board is hidden), and a header and a footer drawn over the list so that rows scrolled past
// the middle band stay hidden behind them.
#include "content/LeaderboardTemplates.h"
#include "content/LeaderboardUiParts.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "leaderboard/FinishPanel.h"
#include "leaderboard/LeaderboardPanel.h"

namespace content {

using namespace leaderboard_parts;
using engine::ui::Shape;
using engine::ui::TextAnchor;

namespace {

constexpr glm::vec4 kNight{0.10f, 0.14f, 0.26f, 1.0f};
constexpr glm::vec4 kGold{1.00f, 0.80f, 0.20f, 1.0f};
constexpr float kHeaderHeight = 560.0f;
constexpr float kFooterHeight = 220.0f;

Dustvane::Script::Leaderboard::LeaderboardPanel* BuildLeaderboardView(engine::Transform* parent) {
    using Dustvane::Script::Leaderboard::LeaderboardPanel;
    auto* view = Stretch(parent, "Leaderboard");
    auto* group = view->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    // Hidden until the player climbs: a race that changes nothing does not show the board.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    auto* panel = view->gameObject()->AddComponent<LeaderboardPanel>();
    panel->canvasGroup = group;
    // Opaque behind the rows, so the hint below the view is gone while the board shows.
    Fill(Stretch(view->transform(), "Backing"), Shape::RoundedRect, kNight);

    // The list hangs from the header's lower edge; the view scrolls it by moving it.
    auto* list = Rect(view->transform(), "Content", {0.5f, 1.0f}, {0, 0},
                      {kLeaderboardRowWidth, 30 * kLeaderboardRowHeight});
    list->SetPivot({0.5f, 1.0f});
    list->SetAnchoredPosition({0, -kHeaderHeight});
    auto* layout = list->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->childForceExpandWidth = true;
    layout->spacing = 0;  // the rows' own height is the whole slot, so the 152 gap matches a row
    panel->contextPanel = list;

    // Halfway between the header and the footer.
    panel->centerPoint = Rect(view->transform(), "CenterPoint", {0.5f, 0.0f},
                              {0, kFooterHeight + (1920 - kHeaderHeight - kFooterHeight) / 2}, {10, 10});
    auto* jump = Stretch(view->transform(), "JumpParent");
    panel->jumpObjectParent = jump;
    auto* spacer = Rect(jump->transform(), "Spacer", {0, 1}, {0, 0}, {0, 0});
    panel->emptyObject = spacer;

    if (auto* self = engine::Resources::LoadTemplate(kSelfRowTemplate))
        panel->selfItemTemplate = self->GetComponent<::Leaderboard::LeaderboardItem>();
    if (auto* other = engine::Resources::LoadTemplate(kOtherRowTemplate))
        panel->otherItemTemplate = other->GetComponent<::Leaderboard::LeaderboardItem>();
    return panel;
}

}  // namespace

Dustvane::Script::FinishPanel* BuildFinishPanel(engine::Transform* panelTransform) {
    auto* finish = panelTransform->gameObject()->AddComponent<Dustvane::Script::FinishPanel>();
    Fill(Stretch(panelTransform, "Backdrop"), Shape::RoundedRect, {kNight.r, kNight.g, kNight.b, 0.88f});

    // What the middle of the screen shows while the board is hidden: a race that moves nobody keeps it so.
    auto* hint = Rect(panelTransform, "Hint", {0.5f, 0.5f}, {0, -80}, {900, 420});
    Fill(Rect(hint->transform(), "Cup", {0.5f, 1.0f}, {0, -110}, {200, 200}), Shape::Cup,
         {kGold.r, kGold.g, kGold.b, 0.9f});
    engine::ui::Text* words = Label(Rect(hint->transform(), "Text", {0.5f, 0.0f}, {0, 90}, {900, 140}), "",
                                    56, TextAnchor::MiddleCenter, {0.80f, 0.86f, 1.00f, 1});
    words->SetTextKey("finish.hint");
    words->SetWrap(true);  // two lines where a translation is longer

    finish->leaderboardPanel = BuildLeaderboardView(panelTransform);

    // Header and footer come after the list, so they draw over rows that scroll beyond the middle band.
    auto* header =
        Rect(panelTransform, "Header", {0.5f, 1.0f}, {0, -kHeaderHeight / 2}, {1080, kHeaderHeight});
    Fill(header, Shape::RoundedRect, kNight);
    auto* h = header->transform();
    finish->placeWordsText = Label(Rect(h, "Title", {0.5f, 1.0f}, {0, -110}, {900, 110}), "", 84,
                                   TextAnchor::MiddleCenter, {0.80f, 0.86f, 1.00f, 1});
    finish->placeWordsText->SetTextKey("finish.result");
    finish->rankText = Label(Rect(h, "Rank", {0.5f, 1.0f}, {-150, -300}, {420, 240}), "#1", 200,
                             TextAnchor::MiddleCenter, {1, 1, 1, 1});
    Fill(Rect(h, "CupIcon", {0.5f, 1.0f}, {140, -300}, {110, 110}), Shape::Cup, kGold);
    finish->cupIncrementValueText = Label(Rect(h, "CupIncrement", {0.5f, 1.0f}, {300, -300}, {220, 140}),
                                          "+15", 96, TextAnchor::MiddleLeft, kGold);
    Fill(Rect(h, "Rule", {0.5f, 0.0f}, {0, 12}, {960, 6}), Shape::RoundedRect, {1, 1, 1, 0.25f}, 3);

    auto* footer =
        Rect(panelTransform, "Footer", {0.5f, 0.0f}, {0, kFooterHeight / 2}, {1080, kFooterHeight});
    Fill(footer, Shape::RoundedRect, kNight);
    return finish;
}

}  // namespace content
