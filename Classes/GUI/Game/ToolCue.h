#pragma once

#include "core/Node.h"

namespace eng {
class Armature;
class ImageView;
}  // namespace eng

class ItemWidget;

// What a tray's tools show without words. A used tool is dimmed and wears a tick, so the child
// sees it is done (the record's ticks are the screen's own). A tool flown onto its ailment and
// waiting for its second touch gets a pulsing ring and a tapping hand over it: touch me again.
//
// The cue is a node of the screen that watches the screen's tools each frame; it draws nothing
// while no tool waits.
class ToolCue : public eng::Node {
public:
    // Watches `count` tools from `tools` (the screen's own array, which outlives the cue).
    static ToolCue* create(const ItemWidget* tools, int count);

    // Dims the tool's picture and adds the tick, once.
    static void markDone(eng::ImageView* tool);
    static bool isMarkedDone(const eng::ImageView* tool);

    void update(float dt) override;

    // The tool the cue is over, or nullptr.
    const ItemWidget* getWaitingTool() const { return waiting; }

private:
    ToolCue() = default;
    bool init(const ItemWidget* tools, int count);
    const ItemWidget* findWaitingTool() const;
    void pointAt(const ItemWidget* tool);

    const ItemWidget* tools = nullptr;
    int count = 0;
    const ItemWidget* waiting = nullptr;
    float waited = 0;                // seconds the tool has waited: the cue comes once it has landed
    eng::Armature* ring = nullptr;   // child
    eng::ImageView* hand = nullptr;  // child
};
