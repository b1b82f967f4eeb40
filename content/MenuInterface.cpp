/*
 * Builds the menu's backdrop, its splash and name panels, and its policy and notification popups.
 * Each function hangs a full-screen object under the parent it is given, fills it with labels and
 * controls, and adds the component that carries its Id. Those Ids tie the pieces together at run
 * time: the backdrop lists the panels it belongs to, accepting the policy opens "Name", and a
 * failed document raises "notification". An Id therefore has to be changed everywhere it is used.
 */
#include "content/MenuInterface.h"

#include "content/BootInterfaceKit.h"
#include "engine/ui/InputField.h"
#include "hud/NamePanel.h"
#include "hud/PoliciesPanel.h"
#include "ui/RUISetText.h"
#include "ui/UGBackgroundFix.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"
#include "ui/UGPopupChild.h"

namespace content {

using namespace kit;
using engine::ui::Shape;
using engine::ui::TextAnchor;
using UG::UI::AnimationType;

namespace {

// A full-screen animated element: its rectangle fills the canvas and a canvas group carries its fades.
engine::GameObject* Screen(engine::GameObject* parent, const std::string& name, float alpha) {
    // The panels here pass an alpha of 1 and the popups 0, so a popup starts out transparent.
    engine::GameObject* go = Fill(parent, name)->gameObject();
    Group(go, alpha);
    return go;
}

// A rounded card of fixed size, placed by its offset from the parent's middle. Its outline is the
// ink colour at 12 percent opacity, which gives a faint edge.
engine::GameObject* CardAt(engine::GameObject* parent, glm::vec2 offset, glm::vec2 size) {
    engine::GameObject* card = Pin(parent, "Card", {0.5f, 0.5f}, offset, size)->gameObject();
    Paint(card, kCard, 56, Shape::RoundedRect, true)->SetOutline(8, glm::vec4(kInk.r, kInk.g, kInk.b, 0.12f));
    return card;
}

// `top` is the distance down from the card's upper edge, negated because y points up. The slot is
// 820 wide, which leaves 60 on each side of a 940 card and 40 on each side of a 900 one. The text
// sits on a child of the slot and is returned for further settings.
engine::ui::Text* CardLabel(engine::GameObject* card, const std::string& name, const Key& text, float top,
                            float height, float size, glm::vec4 color) {
    engine::GameObject* slot = Pin(card, name, {0.5f, 1.0f}, {0, -top}, {820, height})->gameObject();
    return Label(slot, "Text", text, size, color);
}

// Tags a label with its role by adding RUISetText to the label's own object. The popups' titles
// and bodies are tagged this way, while the name card's hint is handed over by pointer.
void MarkAs(engine::ui::Text* label, RUITextType type) {
    label->gameObject()->AddComponent<RUISetText>()->textType = type;
}

}  // namespace

void BuildMenuBackdrop(engine::GameObject* backgrounds) {
    engine::GameObject* backdrop = Fill(backgrounds, "MenuBackdrop")->gameObject();
    Group(backdrop);
    Paint(backdrop, kSky);
    // Rolling hills along the bottom, lighter ones behind.
    Paint(Pin(backdrop, "HillBack", {0.2f, 0.0f}, {-300, -700}, {1500, 1300})->gameObject(),
          {0.55f, 0.84f, 0.45f, 1}, 0, Shape::Circle);
    Paint(Pin(backdrop, "HillFront", {0.8f, 0.0f}, {300, -760}, {1600, 1300})->gameObject(),
          {0.38f, 0.72f, 0.33f, 1}, 0, Shape::Circle);
    auto* fix = backdrop->AddComponent<UGBackgroundFix>();
    fix->fixPanelId = "MenuBackdrop";
    // The Ids set in BuildSplashPanel and BuildNamePanel, not the names of their objects: the name
    // panel's object is called "NamePanel".
    fix->panelIds = {"Splash", "Name"};
}

void BuildSplashPanel(engine::GameObject* panels) {
    engine::GameObject* splash = Screen(panels, "Splash", 1);
    // Star, title and tagline all hang under this one object, so moving or scaling it carries the
    // whole logo along.
    engine::GameObject* logo = Pin(splash, "Logo", {0.5f, 0.5f}, {0, 260}, {1000, 520})->gameObject();
    Paint(Pin(logo, "Star", {0.5f, 1.0f}, {0, 0}, {200, 200})->gameObject(), kAccent, 0, Shape::Star)
        ->SetOutline(8, kWhite);
    engine::GameObject* title = Pin(logo, "Title", {0.5f, 0.0f}, {0, 120}, {1000, 200})->gameObject();
    Label(title, "Text", Key{"game.title"}, 170, kWhite)->SetOutline(10, kInk);
    engine::GameObject* tagline = Pin(logo, "Tagline", {0.5f, 0.0f}, {0, 0}, {1000, 100})->gameObject();
    Label(tagline, "Text", Key{"menu.tagline"}, 60, kInk);
    auto* panel = splash->AddComponent<UGPanelChild>();
    panel->Id = "Splash";
    panel->animationType = AnimationType::alpha;
}

void BuildNamePanel(engine::GameObject* panels) {
    engine::GameObject* screen = Screen(panels, "NamePanel", 1);
    engine::GameObject* card = CardAt(screen, {0, 120}, {940, 820});
    CardLabel(card, "Title", Key{"name.title"}, 70, 120, 76, kInk);
    // Also becomes NamePanel's noticeText below, so the hint and any notice share one place on the
    // card.
    engine::ui::Text* hint = CardLabel(card, "Hint", Key{"name.hint"}, 190, 110, 48, kMuted);

    engine::GameObject* box = Pin(card, "Name", {0.5f, 1.0f}, {0, -340}, {800, 150})->gameObject();
    // Has to come before the input field is set up, because targetGraphic is fetched from the
    // image on this same box.
    Paint(box, kWhite, 40, Shape::RoundedRect, true)->SetOutline(6, kMuted);
    auto* field = box->AddComponent<engine::ui::InputField>();
    field->targetGraphic = box->GetComponent<engine::ui::Image>();
    field->SetCharacterLimit(16);
    field->firstKeyFocus = true;  // the keys start on the name, not on the button
    // Typed text and placeholder use the same inset, size and alignment, so the first letter
    // appears where the placeholder began.
    engine::ui::Text* typed =
        Label(Fill(box, "Text", 36)->gameObject(), "Value", "", 64, kInk, TextAnchor::MiddleLeft);
    typed->SetWrap(false);
    field->textComponent = typed;
    field->placeholder = Label(Fill(box, "Placeholder", 36)->gameObject(), "Value", Key{"name.placeholder"},
                               64, kMuted, TextAnchor::MiddleLeft);

    // Added once the field and hint exist, and before the button, whose listener needs the
    // pointer.
    auto* namePanel = screen->AddComponent<NamePanel>();
    namePanel->nameInputField = field;
    namePanel->noticeText = hint;
    engine::ui::Button* confirm =
        Button(card, "Confirm", Key{"name.confirm"}, {0.5f, 0.0f}, {0, 80}, {640, 160}, kGo, kWhite, 68);
    // Return does the same as a click on the button, so a name can be entered without the pointer.
    confirm->shortcuts = {"Return"};
    confirm->onClick.AddListener(namePanel, &NamePanel::LoadScene);

    auto* panel = screen->AddComponent<UGPanelChild>();
    // The key that the policy popup passes to UGPanel::Open.
    panel->Id = "Name";
    panel->animationType = AnimationType::horizontalUp;
}

void BuildPolicyPopup(engine::GameObject* popups, const std::string& documentHost) {
    // No dimming sheet: the popup shrinks as it closes, and a full-screen shade would shrink with it.
    engine::GameObject* popup = Screen(popups, "PolicyPopup", 0);
    engine::GameObject* card = CardAt(popup, {0, 0}, {940, 1180});
    // The title and body are tagged with their roles; the button captions further down are not.
    MarkAs(CardLabel(card, "Title", Key{"policy.title"}, 70, 130, 80, kInk), RUITextType::title);
    engine::ui::Text* body = CardLabel(card, "Body", Key{"policy.body"}, 230, 360, 52, kInk);
    body->SetLineSpacing(1.15f);
    MarkAs(body, RUITextType::text);

    auto* policies = popup->AddComponent<PoliciesPanel>();
    policies->documentHost = documentHost;
    // A document that cannot be opened says so on the notice card, over the policy card.
    policies->showNotice = [](const std::string& notice) {
        // Looked up afresh for each notice, so the notification popup need not exist while this
        // one is built. If none is found, the notice is not shown.
        if (UGPopupChild* popup = UGPopup::Get("notification"))
            popup->SetTitle("Notice")->SetText(notice)->OnOpen();
    };
    // The two link buttons start 150 apart and are 130 high, which leaves a gap of 20 between
    // them.
    engine::ui::Button* terms =
        Button(card, "Terms", Key{"policy.terms"}, {0.5f, 1.0f}, {0, -610}, {760, 130}, kWhite, kLink, 56);
    terms->onClick.AddListener(policies, &PoliciesPanel::ShowTermsOfService);
    engine::ui::Button* privacy = Button(card, "Privacy", Key{"policy.privacy"}, {0.5f, 1.0f}, {0, -760},
                                         {760, 130}, kWhite, kLink, 56);
    privacy->onClick.AddListener(policies, &PoliciesPanel::ShowPrivacyPolicy);

    auto* child = popup->AddComponent<UGPopupChild>();
    child->Id = "policy";
    child->animationType = AnimationType::popupAlert;

    // Accepting answers yes and moves on to the name entry, filled with the profile's name.
    engine::ui::Button* accept =
        Button(card, "Accept", Key{"policy.accept"}, {0.5f, 0.0f}, {0, 80}, {640, 160}, kGo, kWhite, 68);
    // Escape is left out here, unlike on the notification's button, so that key does not accept
    // the policy.
    accept->shortcuts = {"Return"};
    accept->onClick.AddListener(child, [](UGPopupChild& p) { p.CallbackInvoke(1); });
    // A second listener on the same click. Open comes first because it returns the panel to fill,
    // and NamePanel is found on it because BuildNamePanel puts both components on one object. If
    // either is missing, this step does nothing.
    accept->onClick.AddListener([] {
        if (UGPanelChild* name = UGPanel::Open("Name"))
            if (auto* entry = name->GetComponent<NamePanel>()) entry->SetPanel();
    });
}

void BuildNotificationPopup(engine::GameObject* popups) {
    engine::GameObject* popup = Screen(popups, "NotificationPopup", 0);
    engine::GameObject* card = CardAt(popup, {0, 0}, {900, 720});
    MarkAs(CardLabel(card, "Title", Key{"notice.title"}, 70, 120, 76, kInk), RUITextType::title);
    // Starts with an empty key because the wording differs from notice to notice and is supplied
    // through SetText.
    MarkAs(CardLabel(card, "Body", Key{}, 210, 260, 52, kInk), RUITextType::text);
    auto* child = popup->AddComponent<UGPopupChild>();
    child->Id = "notification";
    child->animationType = AnimationType::popup;
    engine::ui::Button* ok =
        Button(card, "Ok", Key{"notice.ok"}, {0.5f, 0.0f}, {0, 70}, {480, 150}, kGo, kWhite, 64);
    // There is a single answer to give, so both keys may press the button, and each ends in
    // CallbackInvoke(1) as a click does.
    ok->shortcuts = {"Return", "Escape"};
    ok->onClick.AddListener(child, [](UGPopupChild& p) { p.CallbackInvoke(1); });
}

}  // namespace content
