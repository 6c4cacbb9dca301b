#include "Common/SoundMapping.h"

namespace {

const char* const SOUND_PATHS[RES_SOUND_ID_COUNT] = {
    "Sound/android/music-mian.ogg",     "Sound/android/button.ogg",
    "Sound/android/camera.ogg",         "Sound/android/yaoshui.ogg",
    "Sound/android/yangqi.ogg",         "Sound/android/huasa.ogg",
    "Sound/android/jiguang.ogg",        "Sound/android/yaogao.ogg",
    "Sound/android/xintiao.ogg",        "Sound/android/shabu.ogg",
    "Sound/android/jiandao.ogg",        "Sound/android/mianhua.ogg",
    "Sound/android/dianji.ogg",         "Sound/android/niezi.ogg",
    "Sound/android/jixie.ogg",          "Sound/android/didi.ogg",
    "Sound/android/zhenguan.ogg",       "Sound/android/xueyayi.ogg",
    "Sound/android/heyao.ogg",          "Sound/android/chanzi.ogg",
    "Sound/android/chuzi.ogg",          "Sound/android/wangnengqi.ogg",
    "Sound/android/tiwenji.ogg",        "Sound/android/xindiantu.ogg",
    "Sound/android/chuangketie.ogg",    "Sound/android/time.ogg",
    "Sound/android/naoling.ogg",        "Sound/android/select_role.ogg",
    "Sound/android/item_complete.ogg",  "Sound/android/menu_complete.ogg",
    "Sound/android/man_happy.ogg",      "Sound/android/boy_happy.ogg",
    "Sound/android/woman_happy.ogg",    "Sound/android/girl_happy.ogg",
    "Sound/android/man_sad.ogg",        "Sound/android/boy_sad.ogg",
    "Sound/android/woman_sad.ogg",      "Sound/android/girl_sad.ogg",
    "Sound/android/switchbutton.ogg",   "Sound/android/diguan.ogg",
    "Sound/android/siwang.ogg",         "Sound/android/huanhu.ogg",
    "Sound/android/xueguanlianjie.ogg", "Sound/android/opendoor.ogg",
    "Sound/android/itemuse.ogg",        "Sound/android/mechinetouch.ogg",
    "Sound/android/zhushe.ogg",         "Sound/android/chouqu.ogg",
    "Sound/android/unlockkeshi.ogg",    "Sound/android/binglibenduihao.ogg",
    "Sound/android/guangzhao.ogg",      "Sound/android/biaotichuxian.ogg",
    "Sound/android/dianjicuowu.ogg",    "Sound/android/daojutantiao.ogg",
    "Sound/android/gutoudiaoluo.ogg",   "Sound/android/finishstar.ogg",
    "Sound/android/music-play.ogg",
};

}  // namespace

const char* SoundMapping::getSoundPath(RES_SOUND_ID id) {
    return id >= 0 && id < RES_SOUND_ID_COUNT ? SOUND_PATHS[id] : nullptr;
}
