#include "GUI/Game/ToolTraits.h"

#include <iterator>

#include "GUI/NotifyName.h"

namespace {

constexpr const char* ARROW_IMAGE = "Ani_jiantou.png";
constexpr const char* HAND_IMAGE = "Ani_prop_hand.png";
constexpr const char* SMOKE_PARTICLE = "Particles/smoke.plist";
constexpr const char* STERILIZATION_PARTICLE = "Particles/Pomerle_Sterilization_right.plist";

// Hints: an arrow above the picture's right or left corner, or a hand at one of its sides.
constexpr ToolHint ARROW_TOP_RIGHT = {ARROW_IMAGE, -160.0f, {1, 30, 1, 80}, -30, -60};
constexpr ToolHint ARROW_TOP_LEFT = {ARROW_IMAGE, 160.0f, {0, -30, 1, 80}, 30, -60};
constexpr ToolHint HAND_RIGHT = {HAND_IMAGE, -60.0f, {1, 30, 0.5f, 0}, 30, 0};
constexpr ToolHint HAND_LEFT_HIGH = {HAND_IMAGE, 0.0f, {0, -30, 0.8f, 0}, -30, 0};
constexpr ToolHint HAND_LEFT_LOW = {HAND_IMAGE, 0.0f, {0, -30, 0.3f, 0}, -30, 0};
constexpr ToolHint HAND_BELOW = {HAND_IMAGE, 0.0f, {0.5f, 0, 0, -30}, 0, 40};

// A row under construction: the plain rubbing tool, changed by the calls that follow.
struct Row {
    ToolTraits t;

    constexpr Row(EGameItemType id, ToolLatch latch, const char* latchNote = nullptr, unsigned flags = 0)
        : t() {
        t.id = id;
        t.latch = latch;
        t.latchNote = latchNote;
        t.doneNote = NotifyName::ItemTargetNormal;
        t.flags = flags;
        t.hint = ARROW_TOP_RIGHT;
    }
    constexpr Row hint(const ToolHint& h) const {
        Row r = *this;
        r.t.hint = h;
        return r;
    }
    constexpr Row done(const char* note) const {
        Row r = *this;
        r.t.doneNote = note;
        return r;
    }
    constexpr Row effect(ToolHitEffect e) const {
        Row r = *this;
        r.t.hitEffect = e;
        return r;
    }
    constexpr Row particle(const char* file, int tag, ToolPoint at) const {
        Row r = *this;
        r.t.particle = {file, tag, at};
        return r;
    }
    // Needs `tool` used first; the hint notifications are the tray's or, in an inside view, the view's.
    constexpr Row needs(EGameItemType tool, bool insideView = false) const {
        Row r = *this;
        r.t.needs = tool;
        r.t.needsShow = insideView ? NotifyName::showItemTipsXianweijing : NotifyName::showItemTips;
        r.t.needsHide = insideView ? NotifyName::hideItemTipsXianweijing : NotifyName::hideItemTips;
        return r;
    }
    constexpr Row pointsTo(EGameItemType tool) const {
        Row r = *this;
        r.t.pointsTo = tool;
        return r;
    }
    constexpr Row hitAnimations(int oneLeft, int twoLeft) const {
        Row r = *this;
        r.t.hitAniOneLeft = oneLeft;
        r.t.hitAniTwoLeft = twoLeft;
        return r;
    }
    constexpr Row opens(ToolSwitch s) const {
        Row r = *this;
        r.t.opens = s;
        return r;
    }
    constexpr operator ToolTraits() const { return t; }
};

namespace N = NotifyName;

// Flags many rows share: every machine hums while held and makes its ailments glow; the lasers and
// the drain hum while held and cure at every loop; the anchored tools that keep playing.
constexpr unsigned MACHINE = TOOL_GLOWS_AILMENTS | TOOL_LOOPS_TOUCH_SOUND;
constexpr unsigned LOOPING_HIT = TOOL_LOOPS_TOUCH_SOUND | TOOL_HITS_PER_LOOP;
constexpr unsigned ANCHORED_PLAY = TOOL_PLAYS_ON_WHEN_ANCHORED;

// clang-format off
constexpr ToolTraits TOOLS[] = {
    Row(EGameItemType_Tweezers, LATCH_CARRY, N::ItemTargetTrigger, TOOL_HURTS_AT_LATCH)
        .effect(HIT_EFFECT_CARRY_TO_TRAY),
    Row(EGameItemType_TweezersBone, LATCH_CARRY, N::ItemTargetTrigger, TOOL_HURTS_AT_LATCH)
        .effect(HIT_EFFECT_CARRY_TO_TRAY),
    Row(EGameItemType_Sponge, LATCH_RUB),
    Row(EGameItemType_Ointment, LATCH_RUB, nullptr, TOOL_CHEERS_ON_CURE).needs(EGameItemType_Sponge),
    Row(EGameItemType_IcePack, LATCH_ANCHOR, N::ItemTargetTrigger, ANCHORED_PLAY | TOOL_REPEATS_WHILE_LEFT),
    Row(EGameItemType_BandAid, LATCH_BAND_AID, N::ItemTargetBandAid, TOOL_CHEERS_ON_CURE),
    Row(EGameItemType_Needle, LATCH_ANCHOR, N::ItemTargetTrigger,
        TOOL_HURTS_AT_LATCH | ANCHORED_PLAY | TOOL_UP_ARROW),
    Row(EGameItemType_Syringe, LATCH_ANCHOR, N::ItemTargetTrigger,
        TOOL_GLOWS_AILMENTS | TOOL_HURTS_AT_LATCH | ANCHORED_PLAY | TOOL_UP_ARROW),
    Row(EGameItemType_SyringeHeart, LATCH_ANCHOR, N::ItemTargetTriggerXianweijing,
        TOOL_GLOWS_AILMENTS | ANCHORED_PLAY | TOOL_UP_ARROW).done(N::ItemTargetNormalXianweijing),
    Row(EGameItemType_Spray, LATCH_RUB).particle("Particles/penwu.plist", 100014, {0.5f, 35, 0.5f, 85}),
    Row(EGameItemType_Laser, LATCH_RUB, nullptr, LOOPING_HIT).hint(ARROW_TOP_LEFT)
        .particle(SMOKE_PARTICLE, 100017, {1, 160, 1, 30}),
    Row(EGameItemType_LaserBrain, LATCH_RUB, nullptr, LOOPING_HIT).hint(ARROW_TOP_LEFT)
        .particle(SMOKE_PARTICLE, 100017, {1, 160, 1, 30}),
    Row(EGameItemType_Pump, LATCH_ANCHOR, N::ItemTargetTriggerXianweijing,
        ANCHORED_PLAY | TOOL_DOWN_ARROW).done(N::ItemTargetNormalXianweijing),
    Row(EGameItemType_PumpLung, LATCH_ANCHOR, N::ItemTargetTriggerXianweijing,
        ANCHORED_PLAY | TOOL_DOWN_ARROW).done(N::ItemTargetNormalXianweijing),
    Row(EGameItemType_PumpBrain, LATCH_ANCHOR, N::ItemTargetTriggerXianweijing,
        ANCHORED_PLAY | TOOL_DOWN_ARROW).done(N::ItemTargetNormalXianweijing),
    Row(EGameItemType_BoneSetter, LATCH_ACT, N::ItemTargetStop).needs(EGameItemType_TweezersBone),
    Row(EGameItemType_Plaster, LATCH_ACT, N::ItemTargetStop, TOOL_GLOWS_AILMENTS | TOOL_CALMS_AT_LATCH)
        .needs(EGameItemType_BoneSetter),
    Row(EGameItemType_Cuff, LATCH_ANCHOR, N::ItemTargetTrigger,
        TOOL_GLOWS_AILMENTS | TOOL_HURTS_AT_HIT | ANCHORED_PLAY | TOOL_REPEATS_WHILE_LEFT)
        .effect(HIT_EFFECT_PULSE_PATIENT),
    Row(EGameItemType_Thermometer, LATCH_ACT, N::ItemTargetStop, TOOL_GLOWS_AILMENTS | TOOL_LOOPS_HIT_SOUND),
    Row(EGameItemType_Stethoscope, LATCH_ACT, N::ItemTargetStop, TOOL_LOOPS_HIT_SOUND),
    Row(EGameItemType_Membrane, LATCH_ANCHOR, N::ItemTargetTriggerXianweijing, TOOL_STEPS_ASIDE),
    Row(EGameItemType_Drain, LATCH_RUB, nullptr, LOOPING_HIT | TOOL_MARKS_WHILE_HELD)
        .effect(HIT_EFFECT_HIDE_DRAIN_MARK),
    Row(EGameItemType_Splicer, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE).hint(HAND_RIGHT)
        .opens(SWITCH_PUZZLE),
    Row(EGameItemType_Mender, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE).hint(HAND_RIGHT)
        .opens(SWITCH_PUZZLE),
    Row(EGameItemType_Microscope, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE).hint(HAND_LEFT_HIGH)
        .opens(SWITCH_INSIDE_VIEW),
    Row(EGameItemType_XrayMachine, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE | TOOL_STAYS_WHEN_USED)
        .hint(HAND_LEFT_LOW).opens(SWITCH_FRACTURE_VIEW),
    Row(EGameItemType_BrainScanner, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE | TOOL_HINT_FROM_START)
        .hint(HAND_BELOW).opens(SWITCH_INSIDE_VIEW),
    Row(EGameItemType_Scissors, LATCH_ACT, N::ItemTargetMax).hitAnimations(126, 125),
    Row(EGameItemType_Disinfectant, LATCH_ACT, N::ItemTargetStop).pointsTo(EGameItemType_Lamp),
    Row(EGameItemType_Lamp, LATCH_ACT, nullptr, TOOL_GLOWS_AILMENTS | TOOL_LOOPS_HIT_SOUND)
        .hint(HAND_LEFT_LOW).effect(HIT_EFFECT_LIGHT_AILMENT).needs(EGameItemType_Scissors).done(nullptr),
    Row(EGameItemType_Bandage, LATCH_ACT, N::ItemTargetStop, TOOL_LOOPS_HIT_SOUND).needs(EGameItemType_Lamp),
    Row(EGameItemType_OintmentCell, LATCH_RUB).needs(EGameItemType_Laser, true),
    Row(EGameItemType_OintmentHeart, LATCH_RUB),
    Row(EGameItemType_SprayLung, LATCH_RUB).particle(STERILIZATION_PARTICLE, 100015, {0, -15, 0, 110}),
    Row(EGameItemType_LaserLung, LATCH_RUB, nullptr, LOOPING_HIT)
        .particle(SMOKE_PARTICLE, 100018, {0, 30, 1, 120}),
    Row(EGameItemType_OintmentLung, LATCH_RUB).needs(EGameItemType_LaserLung, true),
    Row(EGameItemType_SprayBrain, LATCH_RUB).particle(STERILIZATION_PARTICLE, 100016, {0, -15, 0, 100}),
    Row(EGameItemType_MicroscopeHeart, LATCH_MACHINE, N::ShowSwitchForMachine, MACHINE).hint(HAND_LEFT_HIGH)
        .opens(SWITCH_INSIDE_VIEW),
};
// clang-format on

constexpr bool rowsInIdOrder() {
    for (int i = 0; i < static_cast<int>(std::size(TOOLS)); ++i) {
        if (TOOLS[i].id != i) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(TOOLS) == EGameItemType_Count, "one row per tool id");
static_assert(rowsInIdOrder(), "the row of tool n is TOOLS[n]");

constexpr ToolTraits UNKNOWN_TOOL = Row(EGameItemType_None, LATCH_RUB);

}  // namespace

const ToolTraits& toolTraits(int id) {
    return id >= 0 && id < EGameItemType_Count ? TOOLS[id] : UNKNOWN_TOOL;
}
