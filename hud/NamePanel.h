#pragma once
// NamePanel: the first-run name entry. SetPanel shows the profile's current name; LoadScene stores the name
// as typed and starts the tutorial through the game manager. A blank name keeps the generated one (a name tag
// is never an empty plate), and a name with letters no font can draw is refused with a notice in
// `noticeText`, so no rider ever carries boxes for a name. Names in any script the text stack draws are taken
// as typed.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class NamePanel : public engine::Behaviour<NamePanel> {
  public:
    // The notice's key in the string table.
    static constexpr const char* kUnsupportedLetters = "name.unsupported";

    engine::Ref<engine::ui::InputField> nameInputField;
    engine::Ref<engine::ui::Text> noticeText;  // the line under the title; none: refusals are only logged

    void SetPanel();
    void LoadScene();

    // Every letter of `name` has a glyph in the game's font or a fallback font (true when there is no font to
    // ask).
    static bool CanShow(std::string_view name);
    static bool IsBlank(std::string_view name);

  private:
    void ShowNotice(const std::string& key);
    void RestoreNotice();

    // A second tap on the confirm button before the panel has gone would load the tutorial twice.
    bool _confirmed = false;
    std::string
        _defaultNotice;  // the line as the layout wrote it (its key, or its text), shown again by SetPanel
    bool _defaultIsKey = false;
    bool _noticeTaken = false;
};
