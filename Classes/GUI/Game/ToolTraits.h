#pragma once

#include "Entity/GameTypes.h"

// What a tool does when it reaches an ailment.
enum ToolLatch : int {
    LATCH_RUB,       // hits as it is rubbed over the ailment, staying in the finger
    LATCH_CARRY,     // picks the ailment's picture up, to lay it on the small tray
    LATCH_ANCHOR,    // flies onto the ailment and waits for a second touch
    LATCH_BAND_AID,  // flies onto the ailment and opens the band-aid chooser
    LATCH_ACT,       // flies onto the ailment and performs its one action there
    LATCH_MACHINE,   // flies onto the patient and shows the machine switch
};

// What a tool's hit does besides its animation, sound and particles.
enum ToolHitEffect : int {
    HIT_EFFECT_NONE,
    HIT_EFFECT_CARRY_TO_TRAY,    // a copy of the carried ailment is laid on the small tray
    HIT_EFFECT_PULSE_PATIENT,    // the patient swells twice under the cuff
    HIT_EFFECT_HIDE_DRAIN_MARK,  // the ailment's drain arrow goes
    HIT_EFFECT_LIGHT_AILMENT,    // the ailment stops bobbing and is lit while the tool stays on it
};

// What a machine's switch opens.
enum ToolSwitch : int {
    SWITCH_NONE,           // not a machine
    SWITCH_INSIDE_VIEW,    // a zoomed-in view of the patient
    SWITCH_FRACTURE_VIEW,  // the X-ray room's fracture picture
    SWITCH_PUZZLE,         // a puzzle
};

// Yes-or-no traits of a tool.
enum ToolFlag : unsigned {
    TOOL_GLOWS_AILMENTS = 1u << 0,          // its ailments bob while it is held
    TOOL_LOOPS_TOUCH_SOUND = 1u << 1,       // its pick-up sound loops until it is let go
    TOOL_LOOPS_HIT_SOUND = 1u << 2,         // its hit sound loops until it is let go
    TOOL_HITS_PER_LOOP = 1u << 3,           // its hit animation loops and every loop is a hit
    TOOL_HURTS_AT_LATCH = 1u << 4,          // the patient winces when it reaches the ailment
    TOOL_HURTS_AT_HIT = 1u << 5,            // the patient winces as it acts
    TOOL_PLAYS_ON_WHEN_ANCHORED = 1u << 6,  // a second touch while it acts leaves its animation on
    TOOL_UP_ARROW = 1u << 7,                // an arrow beside it shows pushing up, once anchored
    TOOL_DOWN_ARROW = 1u << 8,              // an arrow beside it shows pulling down, once anchored
    TOOL_MARKS_WHILE_HELD = 1u << 9,        // its ailments show their drain arrows while it is held
    TOOL_HINT_FROM_START = 1u << 10,        // its hint bobs from the moment it is shown
    TOOL_CHEERS_ON_CURE = 1u << 11,         // the patient is happy at every ailment it cures
    TOOL_REPEATS_WHILE_LEFT = 1u << 12,     // it keeps acting while its ailment takes more hits
    TOOL_STEPS_ASIDE = 1u << 13,            // after each hit it steps aside, to glide home at the cure
    TOOL_STAYS_WHEN_USED = 1u << 14,        // used up, it stays where it is instead of going home
    TOOL_CALMS_AT_LATCH = 1u << 15,         // its first ailment stops bobbing when it latches
};

// A point in a tool's picture: a share of the picture's width and height plus an offset.
struct ToolPoint {
    float widthShare;
    float dx;
    float heightShare;
    float dy;
};

// The bobbing hint on a tool's picture.
struct ToolHint {
    const char* image;
    float rotation;
    ToolPoint at;
    float moveX;  // how far it bobs
    float moveY;
};

// A particle effect a hit adds to the tool's picture; the tag replaces the previous one.
struct ToolParticle {
    const char* file;  // nullptr: none
    int tag;
    ToolPoint at;
};

// Every way one tool differs from another; the rest comes from its configuration record.
struct ToolTraits {
    EGameItemType id = EGameItemType_None;
    ToolLatch latch = LATCH_RUB;
    const char* latchNote = nullptr;  // posted as it latches; nullptr: nothing
    const char* doneNote = nullptr;   // posted when an action leaves its ailment nothing to take
    unsigned flags = 0;
    ToolHint hint{};
    ToolHitEffect hitEffect = HIT_EFFECT_NONE;
    ToolParticle particle{};
    // The tool that must be used first, and the notifications that point at it.
    EGameItemType needs = EGameItemType_None;
    const char* needsShow = nullptr;
    const char* needsHide = nullptr;
    EGameItemType pointsTo = EGameItemType_None;  // the tool hinted at after it acted, if unused
    // Hit animations replacing the record's while one or two ailments are left (0: none).
    int hitAniOneLeft = 0;
    int hitAniTwoLeft = 0;
    ToolSwitch opens = SWITCH_NONE;

    constexpr bool has(ToolFlag flag) const { return (flags & flag) != 0; }
    constexpr bool isMachine() const { return latch == LATCH_MACHINE; }
    constexpr bool isTrayTool() const { return latch == LATCH_CARRY; }
};

// The row of tool `id`; an id past the table gets a plain rubbing tool's row (id None).
const ToolTraits& toolTraits(int id);
