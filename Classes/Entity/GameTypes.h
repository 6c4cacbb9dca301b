#pragma once

// The enumerations carried by the configuration records and the player. Most of
// them are numbers chosen by the data, so they are open enumerations on int: any
// value read from a file converts without loss and compares with the named ones.

// Tool ids, the "ID" of Config/Item.json; what each tool does is its row of the tool traits
// table (GUI/Game/ToolTraits). A suffix names the view a variant works in.
enum EGameItemType : int {
    EGameItemType_None = -1,
    EGameItemType_Tweezers = 0,
    EGameItemType_TweezersBone = 1,  // on the fracture picture
    EGameItemType_Sponge = 2,
    EGameItemType_Ointment = 3,
    EGameItemType_IcePack = 4,
    EGameItemType_BandAid = 5,
    EGameItemType_Needle = 6,
    EGameItemType_Syringe = 7,
    EGameItemType_SyringeHeart = 8,
    EGameItemType_Spray = 9,
    EGameItemType_Laser = 10,
    EGameItemType_LaserBrain = 11,
    EGameItemType_Pump = 12,
    EGameItemType_PumpLung = 13,
    EGameItemType_PumpBrain = 14,
    EGameItemType_BoneSetter = 15,
    EGameItemType_Plaster = 16,
    EGameItemType_Cuff = 17,  // the blood-pressure cuff
    EGameItemType_Thermometer = 18,
    EGameItemType_Stethoscope = 19,
    EGameItemType_Membrane = 20,      // the sticky film of the lung view
    EGameItemType_Drain = 21,         // the fluid drain of the brain view
    EGameItemType_Splicer = 22,       // machine: opens the bone or nerve puzzle
    EGameItemType_Mender = 23,        // machine: opens the vessel or brain puzzle
    EGameItemType_Microscope = 24,    // machine: opens the cell or lung view
    EGameItemType_XrayMachine = 25,   // machine: opens the fracture view
    EGameItemType_BrainScanner = 26,  // machine: opens the brain view
    EGameItemType_Scissors = 27,
    EGameItemType_Disinfectant = 28,  // the basin of the MRI room
    EGameItemType_Lamp = 29,
    EGameItemType_Bandage = 30,
    EGameItemType_OintmentCell = 31,
    EGameItemType_OintmentHeart = 32,
    EGameItemType_SprayLung = 33,
    EGameItemType_LaserLung = 34,
    EGameItemType_OintmentLung = 35,
    EGameItemType_SprayBrain = 36,
    EGameItemType_MicroscopeHeart = 37,  // machine: opens the heart view
    EGameItemType_Count = 38,
};

// The screen and layer an ailment is shown on. Other values may occur in the data;
// no screen shows them.
enum EGameMonsterScene : int {
    EGameMonsterScene_XrayPatient = -1,  // X-ray room, on the patient
    EGameMonsterScene_XrayCell = 0,      // X-ray room's cell view
    EGameMonsterScene_XrayBone = 2,      // X-ray room, on the fracture picture
    EGameMonsterScene_Neike = 3,         // internal-medicine screen
    EGameMonsterScene_Lung = 4,          // lung view
    EGameMonsterScene_Heart = 6,         // heart view
    EGameMonsterScene_Heci = 7,          // MRI screen
    EGameMonsterScene_Brain = 8,         // brain view
};

// Free numbers chosen by the data: a tool treats the ailments whose scene equals its
// "scene" and whose type equals its "MonsterTpye".
enum EGameMonsterType : int {};

// Which hit process an ailment runs when a tool acts on it.
enum EGameItemHitProcessId : int {};

// Index into a tool's "AniID" list.
enum EItemAniType : int {
    EItemAniType_Touch = 0,    // picked up
    EItemAniType_Trigger = 1,  // latched onto an ailment
    EItemAniType_Hit = 2,      // acting on the ailment
    EItemAniType_Release = 3,
};

// Index into a tool's "SoundID" list.
enum EItemSoundType : int {
    EItemSoundType_Touch = 0,
    EItemSoundType_Hit = 1,
    EItemSoundType_Trigger = 2,
};

// Index into a role's "Ani" list.
enum ERoleExpression : int {
    ERoleExpression_Normal = 0,
    ERoleExpression_EyesClosed = 1,
    ERoleExpression_Happy = 2,
    ERoleExpression_Hurt = 3,
    ERoleExpression_Fifth = 4,  // reached only through a tool's "RoleAniType"
    ERoleExpression_Count = 5,
};

// Per-tool progress of the current department.
enum EItemUseType : int {
    EItemUseType_NotUsed = 0,
    EItemUseType_Used = 2,
};

// The patient characters, in the order of their saved progress keys.
enum EGameRoleType : int {
    EGameRoleType_Boy = 0,
    EGameRoleType_Girl = 1,
    EGameRoleType_Waiter = 2,
    EGameRoleType_Negro = 3,
    EGameRoleType_Man = 4,
    EGameRoleType_Woman = 5,
    EGameRoleType_Count = 6,
};

// Hospital departments ("keshi").
enum EGameKeshiType : int {
    EGameKeshiType_Xray = 0,
    EGameKeshiType_Neike = 1,
    EGameKeshiType_Heci = 2,
    EGameKeshiType_Count = 3,
};

// Pages of the medical record book, each listing the tools of one treatment step. Other
// values show an empty page that is never complete.
enum EGameBingliben : int {
    EGameBingliben_Xray = 0,       // X-ray room, on the patient
    EGameBingliben_XrayXibao = 1,  // X-ray room's cell view
    EGameBingliben_XrayBone = 2,   // X-ray room's second tray (the fracture)
    EGameBingliben_Neike = 3,      // internal medicine, on the patient
    EGameBingliben_Lung = 4,       // lung view
    EGameBingliben_Heart = 5,      // heart view
    EGameBingliben_Brain = 6,      // brain view
    EGameBingliben_Heci = 7,       // MRI room, on the patient
    EGameBingliben_Count = 8,
};
