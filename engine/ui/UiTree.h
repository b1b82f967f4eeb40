#pragma once
// UiTree: the interface as UiSystem walks it, flattened in drawing order: every active object of every active
// root canvas, each with the components the walk needs, found once when the tree changes (UiChanges::tree)
// instead of looked up on every frame. Place works out every element's placement and canvas groups in one
// pass down the list, each from its parent's, so what is drawn and what is hit follow every move and fade.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class InputField;
class Selectable;
class Text;
class VerticalLayoutGroup;

class UiTree {
  public:
    // A graphic or a control of an object, in the order of its components.
    struct Part {
        Graphic* graphic = nullptr;
        Text* text = nullptr;  // the graphic, when it is a text
        Selectable* control = nullptr;
    };
    struct Node {
        GameObject* object = nullptr;
        // The first of each kind on the object, as GetComponent finds it (null: none).
        RectTransform* rect = nullptr;  // none: the object sits where its parent is
        CanvasGroup* group = nullptr;
        Button* button = nullptr;
        InputField* field = nullptr;
        VerticalLayoutGroup* layout = nullptr;
        uint32_t partsBegin = 0, partsEnd = 0;
        int32_t parent = -1;  // -1: a root canvas
        uint32_t end = 0;     // one past the last node of its subtree
    };
    struct Root {
        Canvas* canvas = nullptr;
        uint32_t node = 0;
    };

    // Builds the tree again if the interface's tree changed since it was built.
    void Refresh();
    // Forgets the tree (a world going away); the next Refresh builds it again.
    void Invalidate();
    // Counts the builds: indices kept from an older build mean nothing in this one.
    uint64_t build() const { return build_; }

    const std::vector<Node>& nodes() const { return nodes_; }
    std::span<const Part> parts(const Node& node) const {
        return std::span<const Part>(parts_).subspan(node.partsBegin, node.partsEnd - node.partsBegin);
    }
    // The root canvases in drawing order.
    const std::vector<Root>& roots() const { return roots_; }
    // The nodes with a layout group, outer ones first.
    const std::vector<uint32_t>& layouts() const { return layouts_; }

    // Places every node as it stands now; the answers below hold until the next Place.
    void Place();
    const RectTransform::Placement& placement(uint32_t node) const { return placements_[node]; }
    const CanvasGroup::Effective& group(uint32_t node) const { return groups_[node]; }

  private:
    void Add(GameObject& object, int32_t parent);

    uint64_t builtAt_ = 0;  // UiChanges::tree() when built; 0: never
    uint64_t build_ = 0;
    std::vector<Node> nodes_;
    std::vector<Part> parts_;
    std::vector<Root> roots_;
    std::vector<uint32_t> layouts_;
    std::vector<RectTransform::Placement> placements_;
    std::vector<CanvasGroup::Effective> groups_;
};

}  // namespace engine::ui
