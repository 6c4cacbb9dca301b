#include "GUI/Game/ToolTraits.h"
#include "WidgetsTestEnv.h"
#include "particles/ParticleSystem.h"

namespace {

// Every row of the tool table, checked against its tool's configuration record and the content:
// a row added for a new tool (or a record changed under one) that contradicts the other fails here
// instead of in play.
class ToolTraitsTest : public WidgetsTest, public ::testing::WithParamInterface<int> {
protected:
    bool isTool(EGameItemType id) const {
        return id >= 0 && id < EGameItemType_Count && player()->getItemList()->getItemByID(id) != nullptr;
    }
};

TEST_P(ToolTraitsTest, ARowAgreesWithItsRecordAndNamesOnlyRealTools) {
    const int id = GetParam();
    const ToolTraits& row = toolTraits(id);
    const Item* record = player()->getItemList()->getItemByID(id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(row.id, id);

    // A machine works through its switch: it opens something and has no trigger or hit animation.
    EXPECT_EQ(row.isMachine(), row.opens != SWITCH_NONE);
    if (row.isMachine()) {
        EXPECT_EQ(record->getAniID(EItemAniType_Trigger), 0);
        EXPECT_EQ(record->getAniID(EItemAniType_Hit), 0);
    }
    // A tool that latches tells the screen, which changes how it routes touches (all but the lamp,
    // which leaves the routing as it is); a rubbing tool stays in the finger and tells nothing.
    if (row.latch == LATCH_RUB) {
        EXPECT_EQ(row.latchNote, nullptr);
    } else if (row.id != EGameItemType_Lamp) {
        EXPECT_NE(row.latchNote, nullptr);
    }
    // A looping sound is one the record has.
    if (row.has(TOOL_LOOPS_TOUCH_SOUND)) {
        EXPECT_GE(record->getSoundID(EItemSoundType_Touch), 0);
    }
    if (row.has(TOOL_LOOPS_HIT_SOUND)) {
        EXPECT_GE(record->getSoundID(EItemSoundType_Hit), 0);
    }
    EXPECT_FALSE(row.has(TOOL_UP_ARROW) && row.has(TOOL_DOWN_ARROW));

    // The tools it names exist, and a chain of prerequisites ends.
    EXPECT_EQ(row.needs != EGameItemType_None, row.needsShow != nullptr && row.needsHide != nullptr);
    if (row.needs != EGameItemType_None) {
        EXPECT_TRUE(isTool(row.needs));
        EGameItemType step = row.needs;
        for (int hops = 0; step != EGameItemType_None && hops <= EGameItemType_Count; ++hops) {
            ASSERT_NE(step, id) << "tool " << id << " needs itself";
            step = toolTraits(step).needs;
        }
        EXPECT_EQ(step, EGameItemType_None);
    }
    if (row.pointsTo != EGameItemType_None) {
        EXPECT_TRUE(isTool(row.pointsTo));
    }

    // Its pictures, particles and replacement animations are in the content.
    ASSERT_NE(row.hint.image, nullptr);
    EXPECT_NE(eng::ImageView::create(row.hint.image), nullptr);
    if (row.particle.file != nullptr) {
        EXPECT_NE(eng::ParticleSystem::create(row.particle.file), nullptr);
    }
    for (int ani : {row.hitAniOneLeft, row.hitAniTwoLeft}) {
        if (ani != 0) {
            EXPECT_FALSE(player()->getAnimationName(ani).empty()) << "animation " << ani;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolTraitsTest,
                         ::testing::Range(0, static_cast<int>(EGameItemType_Count)));

TEST(ToolTraitsLookupTest, AnIdOutsideTheTableGetsAPlainRowThatDoesNothingSpecial) {
    for (int id : {-1, static_cast<int>(EGameItemType_Count), 1000}) {
        const ToolTraits& row = toolTraits(id);
        EXPECT_EQ(row.id, EGameItemType_None);
        EXPECT_EQ(row.latch, LATCH_RUB);
        EXPECT_EQ(row.flags, 0u);
        EXPECT_EQ(row.opens, SWITCH_NONE);
        EXPECT_EQ(row.needs, EGameItemType_None);
    }
}

}  // namespace
