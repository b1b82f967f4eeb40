#include "ui/RUISetText.h"

#include "engine/log/Log.h"

void RUISetText::Awake() {
    t = GetComponent<engine::ui::Text>();
}

void RUISetText::SetText(const std::string& text) {
    if (!t) t = GetComponent<engine::ui::Text>();  // a popup may write before this label has woken
    if (!t) {
        engine::Log::Error("RUISetText", "\"" + gameObject()->name() + "\" has no Text label to write to");
        return;
    }
    t->SetText(text);
}
