#include "ui/UGPopupChild.h"

#include "engine/log/Log.h"
#include "ui/UGPopup.h"

namespace {
constexpr const char* kTag = "UGPopupChild";
}

void UGPopupChild::Awake() {
    _m = this;
    FindParts();
    FindLabels();
}

// When several labels share a type, the last one in hierarchy order is the one written to.
void UGPopupChild::FindLabels() {
    for (RUISetText* label : gameObject()->GetComponentsInChildren<RUISetText>()) {
        if (label->textType == RUITextType::text)
            popupText = label;
        else
            popupTitle = label;
    }
}

void UGPopupChild::Open(float closeTime) {
    UGMaster::Open(closeTime);
    UGPopup::activePopup = this;
}

UGPopupChild* UGPopupChild::OnOpen() {
    Open(0);
    return _m;
}

UGPopupChild* UGPopupChild::SetTitle(const std::string& title) {
    if (RUISetText* label = popupTitle.Get())
        label->SetText(title);
    else
        engine::Log::Error(kTag, "popup \"" + Id + "\" has no title label; the title is dropped");
    return _m;
}

UGPopupChild* UGPopupChild::SetText(const std::string& text) {
    if (RUISetText* label = popupText.Get())
        label->SetText(text);
    else
        engine::Log::Error(kTag, "popup \"" + Id + "\" has no text label; the text is dropped");
    return _m;
}

UGPopupChild* UGPopupChild::AddCallback(Callback callback) {
    if (callback) _callback.push_back(std::move(callback));
    return _m;
}

UGPopupChild* UGPopupChild::AddOnEndCallback(std::function<void()> callback) {
    if (callback) dynamicOnEnd.Add(std::move(callback));
    return _m;
}

// The callbacks are taken out before any runs: one that adds another callback, or answers again, cannot
// disturb the list being walked, and whatever it added is dropped with the rest.
void UGPopupChild::CallbackInvoke(int result) {
    std::vector<Callback> callbacks = std::move(_callback);
    _callback.clear();
    for (Callback& callback : callbacks)
        callback(static_cast<CallbackResult>(result));
    _callback.clear();
    Close();
}
