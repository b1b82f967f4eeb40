/*
 * Works out where rectangles lie on the canvas, from anchors, pivot, size delta and the Transform.
 * Nothing is cached: placement() climbs to the root and then applies PlaceIn once per level on the
 * way down, so each query costs a walk up the parents. The corner, bounds, position and hit test
 * methods all start from that result. Setters change only the stored inputs, and the next query
 * sees them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Local rotation about z and local scale (x, y) of the Transform as a 2D linear map.
glm::mat3 RotateScale(const Transform& t) {
    // The angle is read from where the rotation takes the x axis, so only the turn within the
    // canvas plane counts.
    glm::vec3 x = t.localRotation() * glm::vec3(1, 0, 0);
    float angle = std::atan2(x.y, x.x);
    float c = std::cos(angle), s = std::sin(angle);
    glm::vec3 scale = t.localScale();
    glm::mat3 m(1.0f);
    // The columns are the images of the axes, scaled first and then turned: a quarter turn with
    // scale (2, 1) takes the x axis to (0, 2).
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

}  // namespace

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform()->localPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Transform* t = transform();
    // The depth in z is kept; only x and y hold the anchored position.
    t->SetLocalPosition({p.x, p.y, t->localPosition().z});
}

void RectTransform::StretchToParent() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    SetPivot(glm::vec2(0.5f));
    SetSizeDelta(glm::vec2(0.0f));
    SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = parentRect();
    float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    glm::vec2 sizeDelta = sizeDelta_;
    // Solves the size formula of PlaceIn for the delta: in a parent 400 wide with anchors 0.25 to
    // 0.75, the anchors span 200, so a width of 300 needs a delta of 100.
    sizeDelta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    // Only the direct parent is asked. A parent without a RectTransform gives null, and this
    // element is then placed as a root.
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    // The climb does not stop at the first canvas, so with nested canvases the topmost one wins.
    return found;
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& p = parent.rect;
    glm::vec2 anchorMin = anchorMin_, anchorMax = anchorMax_, pivot = pivot_, offset = anchoredPosition();
    if (mirrors_ && rightToLeft_) {
        // The two anchors swap roles so that min stays the smaller: 0 to 0.25 becomes 0.75 to 1, a
        // pivot of 0 becomes 1 and an offset of 10 becomes -10. The stored members are read here,
        // as the local copies are being overwritten.
        anchorMin.x = 1.0f - anchorMax_.x;
        anchorMax.x = 1.0f - anchorMin_.x;
        pivot.x = 1.0f - pivot_.x;
        offset.x = -offset.x;
    }
    glm::vec2 anchorMinPos = p.min() + anchorMin * p.size();
    glm::vec2 anchorMaxPos = p.min() + anchorMax * p.size();
    // In a parent 200 wide, anchors 0.5 to 1 and a delta of -20 give a width of 80; with a pivot
    // of 0.5 the reference point lies 150 from the parent's left edge.
    glm::vec2 size = anchorMaxPos - anchorMinPos + sizeDelta_;
    glm::vec2 reference = anchorMinPos + (anchorMaxPos - anchorMinPos) * pivot;
    glm::vec2 pivotPos = reference + offset;

    Placement out;
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Read from right to left: scale and turn about the pivot, which is the origin of `rect`, then
    // move to the pivot's place in the parent, then apply the parent's own map. Another order
    // would swing the element around the parent's origin.
    out.toCanvas = parent.toCanvas * Translate(pivotPos) * RotateScale(*transform());
    return out;
}

RectTransform::Placement RectTransform::placement() const {
    RectTransform* parent = parentRect();
    if (parent) return PlaceIn(parent->placement());
    // A root: a canvas spans the whole screen; any other root rectangle sits in a screen-sized parent.
    if (GetComponent<Canvas>()) return PlaceOnScreen();
    glm::vec2 screen = Canvas::SizeFor(Canvas::screenSize().x, Canvas::screenSize().y);
    Placement screenPlacement;
    screenPlacement.rect = {0, 0, screen.x, screen.y};
    return PlaceIn(screenPlacement);
}

RectTransform::Placement RectTransform::PlaceOnScreen() const {
    // The whole screen, or the part of it clear of a notch and a home indicator.
    const Canvas* canvas = GetComponent<Canvas>();
    const glm::vec2 screen = Canvas::SizeFor(Canvas::screenSize().x, Canvas::screenSize().y);
    const glm::vec4 area = canvas ? canvas->rootRect() : glm::vec4(0.0f, 0.0f, screen.x, screen.y);
    const glm::vec2 size{area.z, area.w};
    Placement out;
    out.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // Moving by pivot times size cancels the rect's negative origin, so its bottom left corner
    // lands exactly on the area's. Anchors, offset, rotation and scale play no part here.
    out.toCanvas = Translate(glm::vec2(area.x, area.y) + pivot_ * size);
    return out;
}

std::array<glm::vec2, 4> RectTransform::GetCanvasCorners() const {
    Placement pl = placement();
    const Rect& r = pl.rect;
    return {Apply(pl.toCanvas, {r.xMin(), r.yMin()}), Apply(pl.toCanvas, {r.xMin(), r.yMax()}),
            Apply(pl.toCanvas, {r.xMax(), r.yMax()}), Apply(pl.toCanvas, {r.xMax(), r.yMin()})};
}

Rect RectTransform::canvasRect() const {
    auto corners = GetCanvasCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (glm::vec2 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // A turned rectangle gets larger bounds than its own size: a square of 100 turned by 45
    // degrees gives about 141 by 141.
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::canvasPosition() const {
    return Apply(placement().toCanvas, {0.0f, 0.0f});
}

void RectTransform::SetCanvasPosition(glm::vec2 p) {
    glm::vec2 delta = p - canvasPosition();
    // The anchored position moves in the parent's space: undo the parent's rotation and scale.
    glm::mat3 parentMap(1.0f);
    if (RectTransform* parent = parentRect()) parentMap = parent->placement().toCanvas;
    // A difference between two points is not affected by translation, so only the linear part is
    // needed. Under a parent scaled by 2, a move of 10 on the canvas changes the anchored position
    // by 5.
    glm::mat2 linear{glm::vec2(parentMap[0]), glm::vec2(parentMap[1])};
    // A parent scaled to nothing has no inverse, so the position is left as it was.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;
    SetAnchoredPosition(anchoredPosition() + glm::inverse(linear) * delta);
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 p) const {
    Placement pl = placement();
    glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
    if (std::abs(glm::determinant(linear)) < 1e-12f) return false;  // scaled to nothing
    // The point is taken back into the space of `rect`, relative to the pivot, where a plain
    // bounds test holds for turned and scaled elements too.
    glm::vec2 local = glm::inverse(linear) * (p - glm::vec2(pl.toCanvas[2]));
    return pl.rect.Contains(local);
}

}  // namespace engine::ui
