/*
 * Turns a sound id into the path of its audio file through a fixed table, with a range check in
 * front. SoundManage gets every path it plays or preloads from here.
 */
#include "Sound/SoundMapping.h"

#include "base/Log.h"

namespace SoundMapping {

// The position in the table is the id, so the order must match the enumeration: index 0 is
// music_logo.ogg and index 2 is effect_beginbutton.ogg. A new sound needs its id and its path at
// the same position. Too many paths do not compile, but too few leave null pointers at the end,
// and SoundManage reads the first character of a path without a null check.
const char* const g_arrSounds[SOUND_COUNT] = {
    "res/Sound/android/music_logo.ogg",
    "res/Sound/android/music_game.ogg",
    "res/Sound/android/effect_beginbutton.ogg",
    "res/Sound/android/effect_dianji.ogg",
    "res/Sound/android/effect_chooseroom.ogg",
    "res/Sound/android/effect_xifashui.ogg",
    "res/Sound/android/effect_chongtian.ogg",
    "res/Sound/android/effect_linyu.ogg",
    "res/Sound/android/effect_mianqian.ogg",
    "res/Sound/android/effect_camo.ogg",
    "res/Sound/android/effect_chuifengji.ogg",
    "res/Sound/android/effect_jiashi.ogg",
    "res/Sound/android/effect_qudou.ogg",
    "res/Sound/android/effect_xiannvbang.ogg",
    "res/Sound/android/effect_camera.ogg",
    "res/Sound/android/effect_jiesuo.ogg",
    "res/Sound/android/effect_fadai.ogg",
    "res/Sound/android/effect_niujingtou.ogg",
    "res/Sound/android/effect_jiandao.ogg",
    "res/Sound/android/effect_tiepian.ogg",
    "res/Sound/android/effect_diaoluo.ogg",
    "res/Sound/android/effect_kuangtanchu.ogg",
    "res/Sound/android/effect_kuangshouhui.ogg",
    "res/Sound/android/effect_huazhuang.ogg",
    "res/Sound/android/effect_tumo.ogg",
    "res/Sound/android/effect_bkbchuxian.ogg",
    "res/Sound/android/effect_bkbfeiru.ogg",
    "res/Sound/android/effect_bkbzengjia.ogg",
    "res/Sound/android/effect_jizhe.ogg",
    "res/Sound/android/todressroom.ogg",
    "res/Sound/android/hi.ogg",
    "res/Sound/android/hahaha.ogg",
    "res/Sound/android/Looking_good.ogg",
    "res/Sound/android/How_do_I_look.ogg",
    "res/Sound/android/Great.ogg",
    "res/Sound/android/I_love_it.ogg",
    "res/Sound/android/cool.ogg",
    "res/Sound/android/good.ogg",
    "res/Sound/android/Its_great.ogg",
    "res/Sound/android/Its_perfect.ogg",
    "res/Sound/android/well_done.ogg",
    "res/Sound/android/effect_housechange.ogg",
    "res/Sound/android/effect_roomjiesuo.ogg",
    "res/Sound/android/effect_kaibaoxiangdaoju.ogg",
    "res/Sound/android/effect_kaibaoxiangjinbi.ogg",
    "res/Sound/android/effect_liwudiaoluo.ogg",
};

const char* getSoundPath(RES_SOUND_ID id) {
  // Ids can come from integer casts, so both ends are checked: -1 and SOUND_COUNT itself are
  // logged and refused. The answer is then an empty string, not null, which lets callers test the
  // first character directly. The returned text is static, so callers may keep the pointer and
  // must not free it.
  if (id < 0 || id >= SOUND_COUNT) {
    REEF_LOG_ERROR("unknown sound id %d", static_cast<int>(id));
    return "";
  }
  return g_arrSounds[id];
}

}  // namespace SoundMapping
