#pragma once
// UGPopupChild: a small animated dialog with a title, a body and the callbacks that receive the player's
// answer. Callers chain its setters in one expression:
//   UGPopup::Get("notification")->SetTitle("Hi")->SetText("...")->AddCallback(onAnswer)->OnOpen();
// Opening a popup closes nothing else. The answer (CallbackInvoke, bound to the popup's buttons) goes to
// every callback added since the last answer, drops them all and closes the popup.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/RUISetText.h"
#include "ui/UGMaster.h"

class UGPopupChild : public engine::Behaviour<UGPopupChild, UGMaster> {
  public:
    enum class CallbackResult : int32_t { no = 0, yes = 1 };
    using Callback = std::function<void(CallbackResult)>;

    engine::Ref<RUISetText> popupTitle;
    engine::Ref<RUISetText> popupText;

    void Awake() override;

    // Opens the popup and makes it the registry's active popup.
    void Open(float closeTime) override;
    // Opens the popup; for the end of a chain.
    UGPopupChild* OnOpen();
    UGPopupChild* SetTitle(const std::string& title);
    UGPopupChild* SetText(const std::string& text);
    // Callbacks gather until the next answer.
    UGPopupChild* AddCallback(Callback callback);
    // Runs once, when the next closing has ended.
    UGPopupChild* AddOnEndCallback(std::function<void()> callback);
    // The answer: 0 no, 1 yes.
    void CallbackInvoke(int result);

    size_t pendingCallbacks() const { return _callback.size(); }

  private:
    void FindLabels();

    UGPopupChild* _m = nullptr;
    std::vector<Callback> _callback;
};
