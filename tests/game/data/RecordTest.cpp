#include "Common/SaveMapping.h"
#include "DataTestEnv.h"
#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"

namespace {

// Keeps the JSON that a test writes inline parsed until the test ends, so lists can be built from
// it at any point.
class RecordTest : public DataTest {
protected:
    // Parses a text and returns its root. The reference points into a document held by the fixture
    // and stays valid through later calls. A parse error is reported as a failure but does not end
    // the test.
    const rapidjson::Value& inline_(const std::string& text) {
        documents.emplace_back(std::make_unique<rapidjson::Document>());
        documents.back()->Parse(text.c_str());
        EXPECT_FALSE(documents.back()->HasParseError()) << text;
        return *documents.back();
    }

    // Held by pointer so that a growing vector moves the pointers and not the documents that
    // inline_() has handed out references to.
    std::vector<std::unique_ptr<rapidjson::Document>> documents;
};

// Elements that leave out nothing required, with a few extra keys set.
const char* const ITEM_REQUIRED =
    R"("Image": "i.png", "Tips": "NA", "ProgressTips": "NA", "SoundID": "{1}", "AniID": "{0}")";
std::string itemElement(const std::string& extra) {
    return "{" + extra + (extra.empty() ? "" : ", ") + ITEM_REQUIRED + "}";
}

TEST_F(RecordTest, ItemReadsEveryKindOfMember) {
    ItemList items(ConfigDataCenter::getInstance()->item());
    const Item* item = items.getItemByID(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID, 0);
    EXPECT_EQ(item->scene, EGameMonsterScene_XrayPatient);
    EXPECT_EQ(item->TriggerTpye, 1);
    EXPECT_EQ(item->MonsterTpye, 4);
    EXPECT_EQ(item->Image, "item_00.png");
    EXPECT_EQ(item->Tips, "tip_00.png");
    EXPECT_EQ(item->ProgressTips, "NA");
    EXPECT_TRUE(item->TipsPos.equals({12.5f, -40.0f}));
    EXPECT_TRUE(item->Trigger.equals({10, 20, 30, 40}));
    EXPECT_TRUE(item->MoveRange.equals({0, 100, 640, 500}));
    EXPECT_EQ(item->SoundID, (std::vector<int>{45, 3, 12}));
    // Number lists keep their order, their zeros and their repeats, because the position carries
    // the meaning.
    EXPECT_EQ(item->AniID, (std::vector<int>{0, 7, 8, 0}));
    EXPECT_TRUE(item->ConfigPos.equals({-5.0f, 15.0f}));
    EXPECT_EQ(item->ProcessId, 9);
    EXPECT_EQ(item->RoleAniType, ERoleExpression_Hurt);
    // The enum value is used as an index: 12 is the third number of SoundID, and 8 the third of
    // AniID.
    EXPECT_EQ(item->getSoundID(EItemSoundType_Trigger), 12);
    EXPECT_EQ(item->getAniID(EItemAniType_Hit), 8);
}

TEST_F(RecordTest, ItemOptionalMembersDefaultToZero) {
    ItemList items(ConfigDataCenter::getInstance()->item());
    // Item 1 leaves these members out, and the record is still built.
    const Item* item = items.getItemByID(1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->TipsPos.equals({0, 0}));
    EXPECT_TRUE(item->MoveRange.equals({0, 0, 0, 0}));
    EXPECT_TRUE(item->Trigger.equals({0, 0, 0, 0}));
    EXPECT_EQ(item->TriggerTpye, 0);
    EXPECT_EQ(item->ProcessId, 0);
    EXPECT_EQ(item->RoleAniType, ERoleExpression_Normal);
}

TEST_F(RecordTest, FirstOfTwoEqualIDsStaysAndIncompleteElementsAreSkipped) {
    ItemList items(ConfigDataCenter::getInstance()->item());
    ASSERT_NE(items.getItemByID(0), nullptr);
    // Elements 0 and 2 both claim ID 0; the later one is logged and dropped, so it cannot
    // overwrite the first.
    EXPECT_EQ(items.getItemByID(0)->Image, "item_00.png");
    EXPECT_EQ(countLogs("Config/Item.json: element 2: ID 0 is already defined"), 1);

    // Element 3 has no "Image"; the elements after it still load.
    EXPECT_EQ(items.getItemByID(2), nullptr);
    EXPECT_EQ(countLogs("Config/Item.json: element 3: \"Image\" is missing"), 1);
    EXPECT_NE(items.getItemByID(3), nullptr);
    // An unknown ID gives null, so callers have to check before they use the result.
    EXPECT_EQ(items.getItemByID(99), nullptr);
}

TEST_F(RecordTest, RequiredMembersOfEveryRecordKind) {
    struct Case {
        const char* json;
        const char* missing;
    };
    const Case cases[] = {
        {R"([{"ID": 1, "Image": "i", "Tips": "NA", "ProgressTips": "NA", "AniID": "{0}"}])", "SoundID"},
        {R"([{"ID": 1, "Image": 5, "Tips": "NA", "ProgressTips": "NA", "SoundID": "{1}", "AniID": "{0}"}])",
         "Image"},
        {R"([{"ID": 1, "FilePath": "a.json", "FileName": "a"}])", "AniName"},
        {R"([{"ID": 1, "Lock": 1, "CheckImg": "c", "unCheckImg": "u", "Ani": "{1,2,3,4,5}"}])", "clothesImg"},
        {R"([{"SceneID": 3, "Type": 1, "ID": 1}])", "Picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        logs.clear();
        const rapidjson::Value& root = inline_(c.json);
        ItemList items(root, "f.json");
        AniList anis(root, "f.json");
        RoleList roles(root, "f.json");
        MonsterList monsters;
        monsters.initMonsterList(root, "f.json");
        const bool anyBuilt = items.getItemByID(1) || anis.getAniByID(1) || roles.getRoleByID(1) ||
                              monsters.getMonsterType(EGameMonsterScene_Neike);
        // Each element fits one kind of record at most; for that kind it lacks `missing`.
        EXPECT_FALSE(anyBuilt);
        EXPECT_EQ(countLogs(std::string("f.json: element 0: \"") + c.missing + "\" is missing"), 1);
    }
}

TEST_F(RecordTest, RootsThatAreNotArraysGiveEmptyLists) {
    // The first four hold no element to read: three are not arrays and one is an empty array. The
    // last is an array whose elements are not objects.
    for (const char* json : {"null", "{}", "[]", "{\"ID\": 1}", "[1, \"x\", null]"}) {
        SCOPED_TRACE(json);
        const rapidjson::Value& root = inline_(json);
        ItemList items(root, "f.json");
        RoleList roles(root, "f.json");
        MonsterList monsters;
        monsters.initMonsterList(root, "f.json");
        EXPECT_EQ(items.getItemByID(0), nullptr);
        EXPECT_EQ(roles.getRoleByID(0), nullptr);
        EXPECT_EQ(monsters.getMonsterType(EGameMonsterScene(0)), nullptr);
    }
    // Element 1 exists only in the last root, where it is "x". The item, role and ailment lists
    // each log it once, which makes 3.
    EXPECT_EQ(countLogs("f.json: element 1 is not an object"), 3);
}

TEST_F(RecordTest, MembersOfTheWrongKindFallBackToTheirDefault) {
    const std::string json =
        "[" + itemElement(R"("ID": 4, "scene": "3", "MonsterTpye": 2.5, "ProcessId": 4294967296,
                                            "TipsPos": 7, "Trigger": "{1,2}")") +
        "]";
    ItemList items(inline_(json), "f.json");
    const Item* item = items.getItemByID(4);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->scene, 0);
    EXPECT_EQ(item->MonsterTpye, 0);
    EXPECT_EQ(item->ProcessId, 0);
    EXPECT_TRUE(item->TipsPos.equals({0, 0}));
    // A short rectangle text fills what it has.
    EXPECT_TRUE(item->Trigger.equals({1, 2, 0, 0}));
    EXPECT_EQ(countLogs("f.json: element 0: \"scene\" is not a 32-bit integer"), 1);
    EXPECT_EQ(countLogs("is not"), 4);
}

TEST_F(RecordTest, FlagsAreNonZeroNumbersOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"2", true}, {"0.5", true}, {"0", false}, {"true", false}, {"\"1\"", false},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        const std::string json =
            std::string(R"([{"SceneID": 3, "Type": 1, "ID": 1, "Picture": "p", "Visible": )") + value + "}]";
        MonsterList monsters;
        monsters.initMonsterList(inline_(json), "f.json");
        const Monster* monster = monsters.getMonster(EGameMonsterScene_Neike, EGameMonsterType(1), 1);
        ASSERT_NE(monster, nullptr);
        EXPECT_EQ(monster->Visible, expected);
    }
}

TEST_F(RecordTest, IndexOutsideAListLogsTheAssertionLine) {
    ItemList items(ConfigDataCenter::getInstance()->item());
    RoleList roles(ConfigDataCenter::getInstance()->role());
    const Item* item = items.getItemByID(1);  // one sound, one animation
    const Role* role = roles.getRoleByID(0);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(role, nullptr);

    // Past the end, an animation lookup gives 0 and a sound lookup gives -1, so callers have to
    // test for different values.
    EXPECT_EQ(item->getAniID(EItemAniType_Release), 0);
    EXPECT_EQ(item->getSoundID(EItemSoundType_Trigger), -1);
    // The role has five animations: index 4 is the last and gives 5, index 5 is one too far and
    // gives 0.
    EXPECT_EQ(role->getAniID(4), 5);
    EXPECT_EQ(role->getAniID(5), 0);
    // Three lookups ran past their list and each logged once; the valid getAniID(4) added nothing.
    EXPECT_EQ(countLogs("Classes/Entity/Item function:getAniID line:40"), 1);
    EXPECT_EQ(countLogs("Classes/Entity/Item function:getSoundID line:47"), 1);
    EXPECT_EQ(countLogs("Classes/Entity/Role function:getAniID line:39"), 1);
}

TEST_F(RecordTest, AniAndRoleRecords) {
    AniList anis(ConfigDataCenter::getInstance()->animation());
    const Ani* ani = anis.getAniByID(8);
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->FilePath, "Ani/tool_a.json");
    EXPECT_EQ(ani->FileName, "tool_a");
    EXPECT_EQ(ani->AniName, "hit");

    RoleList roles(ConfigDataCenter::getInstance()->role());
    const Role* role = roles.getRoleByID(2);
    ASSERT_NE(role, nullptr);
    // No progress is saved in this test, so the unlock rule leaves the lock as configured.
    EXPECT_TRUE(role->Lock);
    EXPECT_EQ(role->unCheckImg, "role_waiter_uncheck.png");
    EXPECT_EQ(role->Ani, (std::vector<int>{21, 22, 23, 24, 25}));
    EXPECT_EQ(role->ItemID_Heci, (std::vector<int>{1, 3}));
    EXPECT_EQ(role->completeImg, "waiter_complete.png");
}

// Role 3 is unlocked at load time exactly when role 2 ("waiter") completed all
// three departments.
TEST_F(RecordTest, RoleUnlockRuleReadsThePreviousRolesProgress) {
    // Leaving out a single department, whether the last or the first, is enough to keep role 3
    // locked.
    const struct {
        bool xray, neike, heci;
        bool locked;
    } cases[] = {
        {true, true, true, false},
        {true, true, false, true},
        {false, true, true, true},
        {false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.xray << c.neike << c.heci);
        // Written before the list is built, because the lock is settled at load time. Each case
        // sets all three keys, so nothing carries over from the one before.
        setBool("waiter_XrayIsOpen", c.xray);
        setBool("waiter_NeikeIsOpen", c.neike);
        setBool("waiter_HeciIsOpen", c.heci);
        RoleList roles(ConfigDataCenter::getInstance()->role());
        EXPECT_EQ(roles.getRoleByID(3)->Lock, c.locked);
        // Role 4 depends on role 3's own progress, which stays empty, so unlocking does not run on
        // down the list.
        EXPECT_TRUE(roles.getRoleByID(4)->Lock);
    }
}

TEST_F(RecordTest, RoleZeroIsNeverUnlockedByTheRule) {
    // Completes the last role, so that a rule that wrapped round from role 0 to the end would show
    // up as an unlocked role 0.
    for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
        setBool(SaveMapping::getKeshiKey(EGameRoleType_Woman, keshi), true);
    }
    const char* json = R"([{"ID": 0, "Lock": 1, "CheckImg": "c", "unCheckImg": "u", "Ani": "{1,2,3,4,5}",
        "clothesImg": "c", "underwearImg": "u", "ItemID": "{0}", "ItemID_Neike": "{0}", "ItemID_Heci": "{0}",
        "clothesYinImg": "c", "underwearYinImg": "u", "completeImg": "c"}])";
    RoleList roles(inline_(json), "f.json");
    ASSERT_NE(roles.getRoleByID(0), nullptr);
    EXPECT_TRUE(roles.getRoleByID(0)->Lock);
    // An ID below every role has no previous role to look at either.
    std::string lowest = json;
    // The replaced text "ID": 0 is 7 characters long. Taking 1 from the new ID would overflow a
    // 32-bit int, so the rule has to stop before it works out a previous role.
    lowest.replace(lowest.find("\"ID\": 0"), 7, "\"ID\": -2147483648");
    RoleList strange(inline_(lowest.c_str()), "f.json");
    // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would have a wider type.
    ASSERT_NE(strange.getRoleByID(-2147483647 - 1), nullptr);
    EXPECT_TRUE(strange.getRoleByID(-2147483647 - 1)->Lock);
}

TEST_F(RecordTest, MonsterListKeepsFileOrderAndAppends) {
    MonsterList monsters;
    monsters.initMonsterList(ConfigDataCenter::getInstance()->monster(0), "Config/Monster0.json");
    const MonsterList::Monsters* wounds =
        monsters.getMonsters(EGameMonsterScene_XrayPatient, EGameMonsterType(4));
    ASSERT_NE(wounds, nullptr);
    std::vector<std::string> pictures;
    for (const auto& m : *wounds) {
        pictures.push_back(m->Picture);
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"wound_a.png", "wound_b.png", "wound_c.png"}));
    const Monster* first = monsters.getMonster(EGameMonsterScene_XrayPatient, EGameMonsterType(4), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Picture, "wound_a.png");
    EXPECT_TRUE(first->Pos.equals({100, 200}));
    EXPECT_TRUE(first->Visible);
    EXPECT_EQ(first->DoneNum, 3);
    EXPECT_EQ(first->Flag, 2);
    EXPECT_EQ(first->Rotation, 45);
    EXPECT_EQ(first->Zorder, 5);
    EXPECT_EQ(monsters.getMonster(EGameMonsterScene_XrayPatient, EGameMonsterType(4), 2)->DoneNum, -1);
    EXPECT_EQ(monsters.getMonster(EGameMonsterScene_XrayPatient, EGameMonsterType(4), 9), nullptr);

    monsters.initMonsterList(
        ConfigDataCenter::getInstance()->monster(0));  // the one-argument form appends too
    EXPECT_EQ(monsters.getMonsters(EGameMonsterScene_XrayPatient, EGameMonsterType(4))->size(), 6u);
    monsters.releaseMonsterList();
    EXPECT_EQ(monsters.getMonsterType(EGameMonsterScene_XrayPatient), nullptr);
}

TEST_F(RecordTest, RemovingTheLastAilmentPrunesTypeThenScene) {
    MonsterList monsters;
    monsters.initMonsterList(ConfigDataCenter::getInstance()->monster(0), "Config/Monster0.json");
    const EGameMonsterScene patient = EGameMonsterScene_XrayPatient;

    // Every ailment with the ID goes, whatever its place in the list.
    monsters.removeMonster(patient, EGameMonsterType(4), 1);
    const MonsterList::Monsters* wounds = monsters.getMonsters(patient, EGameMonsterType(4));
    ASSERT_NE(wounds, nullptr);
    ASSERT_EQ(wounds->size(), 1u);
    EXPECT_EQ(wounds->front()->Picture, "wound_b.png");

    // Unknown scene, type or ID: nothing changes.
    monsters.removeMonster(EGameMonsterScene_Brain, EGameMonsterType(4), 2);
    monsters.removeMonster(patient, EGameMonsterType(9), 2);
    monsters.removeMonster(patient, EGameMonsterType(4), 7);
    EXPECT_EQ(monsters.getMonsters(patient, EGameMonsterType(4))->size(), 1u);

    // The overload that takes the ailment itself. The last wound goes and its emptied type with
    // it, but the scene stays because type 5 still has an ailment.
    monsters.removeMonster(monsters.getMonster(patient, EGameMonsterType(4), 2));
    EXPECT_EQ(monsters.getMonsters(patient, EGameMonsterType(4)), nullptr);
    ASSERT_NE(monsters.getMonsterType(patient), nullptr);

    // The last ailment of the last type takes the scene with it, while other scenes are untouched.
    monsters.removeMonster(patient, EGameMonsterType(5), 1);
    EXPECT_EQ(monsters.getMonsterType(patient), nullptr);
    EXPECT_NE(monsters.getMonsterType(EGameMonsterScene_XrayBone), nullptr);
}

}  // namespace
