/*
 * Measures the root canvas in Awake and keeps the size in a static that UGMaster reads at each
 * close and park. If a part is missing, the earlier value stands.
 */
#include "ui/UGCanvas.h"

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

glm::vec2 UGCanvas::canvasSize = engine::ui::Canvas::kReferenceResolution;

void UGCanvas::Awake() {
    myCanvas = GetComponent<engine::ui::Canvas>();
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!myCanvas || !rect) {
        engine::Log::Error("UGCanvas", "\"" + gameObject()->name() +
                                           "\" needs a Canvas and a RectTransform; the canvas size stays " +
                                           "as it was");
        return;
    }
    canvasSize = rect->rect().size();
}
