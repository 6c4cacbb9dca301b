#pragma once

// Every notification channel of the game. Posters and observers both use these
// constants, so a channel can't be misspelt on one side only; each constant is
// named exactly like its channel (names are case-sensitive: "ItemMoveUP",
// "setDrawFormBtnUNVisible").
namespace NotifyName {

// Posted with a string object holding the key of the watched rewarded video.
constexpr const char* ENotify_Finish_WatchVideo = "ENotify_Finish_WatchVideo";

// Tool widget → treatment screen.
constexpr const char* hideItemTips = "hideItemTips";
constexpr const char* ItemTargetBandAid = "ItemTargetBandAid";
constexpr const char* ItemTargetMax = "ItemTargetMax";
constexpr const char* ItemTargetNormal = "ItemTargetNormal";
constexpr const char* ItemTargetStop = "ItemTargetStop";
constexpr const char* ItemTargetTrigger = "ItemTargetTrigger";
constexpr const char* ShowSwitchForMachine = "ShowSwitchForMachine";
constexpr const char* showItemTips = "showItemTips";

// Tool widget → inside view (microscope tools).
constexpr const char* hideItemTipsXianweijing = "hideItemTipsXianweijing";
constexpr const char* ItemTargetNormalXianweijing = "ItemTargetNormalXianweijing";
constexpr const char* ItemTargetTriggerXianweijing = "ItemTargetTriggerXianweijing";
constexpr const char* showItemTipsXianweijing = "showItemTipsXianweijing";

// Ailment widget → treatment screen.
constexpr const char* hideXrayGuzhe = "hideXrayGuzhe";
constexpr const char* ShowBengdaiForJiandao = "ShowBengdaiForJiandao";

// Player: the department's last tool was completed.
constexpr const char* onNoteButtonCallback = "onNoteButtonCallback";

// Medical record → treatment screen / inside view, and back.
constexpr const char* MonsterComplete = "MonsterComplete";
constexpr const char* MonsterYizuComplete = "MonsterYizuComplete";
constexpr const char* playCompleteAction_Inside = "playCompleteAction_Inside";
constexpr const char* updateNoteCompleteTag = "updateNoteCompleteTag";

// Inside views and puzzles → treatment screen.
constexpr const char* OnNextButtonClicked = "OnNextButtonClicked";
constexpr const char* setScheduleforLoadingBar = "setScheduleforLoadingBar";

// Choice popups → treatment and drawing screens.
constexpr const char* ItemMoveUP = "ItemMoveUP";
constexpr const char* SetBandAidImg = "SetBandAidImg";
constexpr const char* SetAdornImg = "SetAdornImg";
constexpr const char* SetBrushColor = "SetBrushColor";
constexpr const char* SetPictureImg = "SetPictureImg";
constexpr const char* setDrawFormBtnUNVisible = "setDrawFormBtnUNVisible";
constexpr const char* setDrawFormBtnVisible = "setDrawFormBtnVisible";

// Unlock tip → role selection.
constexpr const char* ShowHandButtonTip = "ShowHandButtonTip";

// Observed, but reached by direct calls; nothing posts them today.
constexpr const char* JiguangComplete = "JiguangComplete";
constexpr const char* RefreshProgressBar = "RefreshProgressBar";
constexpr const char* RefreshProgressBar_inside = "RefreshProgressBar_inside";
constexpr const char* ShowInside = "ShowInside";
constexpr const char* ShowJieguyi = "ShowJieguyi";
constexpr const char* showXrayGuzhe = "showXrayGuzhe";

}  // namespace NotifyName
