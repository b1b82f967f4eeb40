#pragma once
// NameHubPanel: the name tag over a rider. Each rider makes a copy of the tag's template, has it follow the
// rider, and hands it its name (NameLabel), which goes into nameText. The tag is a small screen-space label:
// after every frame's movement it is placed over the point `heightOffset` above its own object, as the main
// camera sees it, so it always faces the camera and keeps its size; it hides while that point is behind the
// camera. A tag never leaves the screen (it is pushed back inside the edges) and never covers the interface's
// top band, nor the column of buttons that reaches below it at the top right: it fades out as it comes near
// them and is invisible before it touches them. Tags never sit on one another: a tag that would overlap the
// tag of a rider lower on the screen (nearer the camera) is lifted to stand just above it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "riders/NameLabel.h"

class NameHubPanel : public engine::Behaviour<NameHubPanel, Dustvane::Script::NameLabel> {
  public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::RectTransform> tag;  // the label's plate, anchored at the canvas's bottom left
    engine::Ref<engine::ui::CanvasGroup> group;  // the plate's fade; none: the tag only moves
    float heightOffset = 2.4f;                   // world units above the followed point
    float topBand = 0;        // canvas units at the top of the screen that belong to the interface
    float fadeDistance = 90;  // canvas units below the band over which a tag fades out
    float edgeMargin = 12;    // canvas units a tag keeps from the screen's edges
    // The buttons under the band at the top right: a column this wide (from the right edge) that reaches this
    // deep (from the top), both in canvas units; 0 leaves only the band.
    float cornerWidth = 0;
    float cornerDepth = 0;
    float stackGap = 6;  // canvas units between two stacked tags

    // Without nameText, logs an error and shows nothing.
    void ShowName(const std::string& name) override;
    ~NameHubPanel() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    // Where the plate's pivot goes for the rider seen at `wanted`: inside the screen's edges.
    glm::vec2 KeptInside(glm::vec2 wanted, glm::vec2 canvas, const engine::ui::Rect& plate) const;
    float BandFade(glm::vec2 pivot, glm::vec2 canvas, const engine::ui::Rect& plate) const;
    // Lifts `pivot` above every shown tag that comes first (lower on the screen) and that it would overlap.
    glm::vec2 ClearOfOtherTags(glm::vec2 pivot, const engine::ui::Rect& plate) const;
    bool ComesBefore(const NameHubPanel& other) const;
    bool InTheWayOfAnother(glm::vec2 pivot, const engine::ui::Rect& plate) const;

    bool shown_ = false;      // the plate was placed on screen this frame (or the last)
    bool atEdge_ = false;     // held in at a side edge of the screen: its rider is out of the picture
    glm::vec2 wanted_{0.0f};  // where the plate would go with no other tag about
    glm::vec2 placed_{0.0f};  // where it went
    engine::ui::Rect plate_;  // the plate's rect around its pivot
    int order_ = 0;           // breaks ties between tags wanted at the same height
};
