/*
 * Prepares the publisher's parameter record: identifiers, advert switches, levels, times and
 * dialog texts. The constructor seeds nine identifiers from ServiceConfig, and the reflection
 * table gives the members their names for the serial layer. The two parts are independent, so a
 * member can be in the table without being seeded. Members that are not seeded start with whatever
 * their declarations give them.
 */
#include "game/services/TamselInterface.h"

#include "engine/serial/Reflect.h"
#include "game/services/ServiceConfig.h"

namespace Crashline {

// Copies the settings as they are at construction; a later change to the build settings does not
// reach an existing record. The reads do not depend on each other, so their order is free.
TamselInterface::TamselInterface() {
    ctrl_admob_banner_id = ServiceConfig::AdMobBannerID();
    // "pop" in these member names stands for an interstitial: this one takes AdMobInterstitialID,
    // and ctrl_fb_pop_id takes the Facebook counterpart.
    ctrl_admob_pop_id = ServiceConfig::AdMobInterstitialID();
    ctrl_fb_banner_id = ServiceConfig::FacebookBannerID();
    ctrl_fb_pop_id = ServiceConfig::FacebookInterstitialID();
    // The member names do not tell the source here: both device banner identifiers come from the
    // Mogo settings, one for iPhone and one for iPad.
    ctrl_banner_iphone_id = ServiceConfig::MogoIDiPhone();
    ctrl_banner_ipad_id = ServiceConfig::MogoIDiPad();
    pavoad_code = ServiceConfig::PavoAppID();
    // Taken from the build settings and not from the channel's JSON resource that TMIDManager
    // reads.
    umeng_code = ServiceConfig::UmengID();
    umeng_Channel = ServiceConfig::UmengChannel();
}

// Each string repeats its member's name exactly. The compiler checks the member pointer but not
// the string, so a renamed member needs a decision about its string too: data written under the
// old name depends on it.
ENGINE_RECORD(TamselInterface) {
    t.Field("ctrl_admob_banner_switch", &TamselInterface::ctrl_admob_banner_switch);
    t.Field("ctrl_fb_banner_switch", &TamselInterface::ctrl_fb_banner_switch);
    t.Field("ctrl_tencent_banner_switch", &TamselInterface::ctrl_tencent_banner_switch);
    t.Field("ctrl_admob_banner_id", &TamselInterface::ctrl_admob_banner_id);
    // The tencent key and identifiers are not seeded by the constructor, unlike the admob and fb
    // ones around them.
    t.Field("tencent_app_key", &TamselInterface::tencent_app_key);
    t.Field("ctrl_tencent_banner_id", &TamselInterface::ctrl_tencent_banner_id);
    t.Field("ctrl_tencent_pop_id", &TamselInterface::ctrl_tencent_pop_id);
    t.Field("ctrl_admob_pop_id", &TamselInterface::ctrl_admob_pop_id);
    t.Field("ctrl_fb_banner_id", &TamselInterface::ctrl_fb_banner_id);
    t.Field("ctrl_fb_pop_id", &TamselInterface::ctrl_fb_pop_id);
    t.Field("ctrl_banner_switch", &TamselInterface::ctrl_banner_switch);
    t.Field("ctrl_banner_iphone_id", &TamselInterface::ctrl_banner_iphone_id);
    t.Field("ctrl_banner_ipad_id", &TamselInterface::ctrl_banner_ipad_id);
    t.Field("pavoad_code", &TamselInterface::pavoad_code);
    // Not seeded either, although pavoad_code just above is.
    t.Field("vungle_code", &TamselInterface::vungle_code);
    t.Field("ctrl_pop_switch", &TamselInterface::ctrl_pop_switch);
    // Six networks have a pop switch here, and the ctrl_unsafe_ group below repeats the same six
    // in the same order. The left and bu switches of both kinds stand further down, so adding a
    // network means touching several places.
    t.Field("ctrl_admob_pop_switch", &TamselInterface::ctrl_admob_pop_switch);
    t.Field("ctrl_fb_pop_switch", &TamselInterface::ctrl_fb_pop_switch);
    t.Field("ctrl_pavoad_pop_switch", &TamselInterface::ctrl_pavoad_pop_switch);
    t.Field("ctrl_mango_pop_switch", &TamselInterface::ctrl_mango_pop_switch);
    t.Field("ctrl_vungle_pop_switch", &TamselInterface::ctrl_vungle_pop_switch);
    t.Field("ctrl_tencent_pop_switch", &TamselInterface::ctrl_tencent_pop_switch);
    t.Field("ctrl_unsafe_admob_pop_switch", &TamselInterface::ctrl_unsafe_admob_pop_switch);
    t.Field("ctrl_unsafe_fb_pop_switch", &TamselInterface::ctrl_unsafe_fb_pop_switch);
    t.Field("ctrl_unsafe_pavoad_pop_switch", &TamselInterface::ctrl_unsafe_pavoad_pop_switch);
    t.Field("ctrl_unsafe_mango_pop_switch", &TamselInterface::ctrl_unsafe_mango_pop_switch);
    t.Field("ctrl_unsafe_vungle_pop_switch", &TamselInterface::ctrl_unsafe_vungle_pop_switch);
    t.Field("ctrl_unsafe_tencent_pop_switch", &TamselInterface::ctrl_unsafe_tencent_pop_switch);
    // The levels follow a different network order from the switches above, so match them by name
    // and not by position: tencent is second here but sixth there.
    t.Field("admob_pop_level", &TamselInterface::admob_pop_level);
    t.Field("tencent_pop_level", &TamselInterface::tencent_pop_level);
    t.Field("mango_pop_level", &TamselInterface::mango_pop_level);
    t.Field("pavoad_pop_level", &TamselInterface::pavoad_pop_level);
    t.Field("vungle_pop_level", &TamselInterface::vungle_pop_level);
    t.Field("fb_pop_level", &TamselInterface::fb_pop_level);
    t.Field("left_pop_level", &TamselInterface::left_pop_level);
    // Six times against seven levels: left has a level but no time of its own. The time for bu is
    // registered near the end.
    t.Field("ctrl_admob_pop_time", &TamselInterface::ctrl_admob_pop_time);
    t.Field("ctrl_pavoad_pop_time", &TamselInterface::ctrl_pavoad_pop_time);
    t.Field("ctrl_fb_pop_time", &TamselInterface::ctrl_fb_pop_time);
    t.Field("ctrl_mango_pop_time", &TamselInterface::ctrl_mango_pop_time);
    t.Field("ctrl_vungle_pop_time", &TamselInterface::ctrl_vungle_pop_time);
    t.Field("ctrl_tencent_pop_time", &TamselInterface::ctrl_tencent_pop_time);
    // The strategy value is followed by one switch per network; a third switch, for buad, is
    // registered near the end of the table.
    t.Field("encouraged_ad_strategy", &TamselInterface::encouraged_ad_strategy);
    t.Field("encouraged_ad_strategy_pavoad_switch", &TamselInterface::encouraged_ad_strategy_pavoad_switch);
    t.Field("encouraged_ad_strategy_vungle_switch", &TamselInterface::encouraged_ad_strategy_vungle_switch);
    t.Field("umeng_code", &TamselInterface::umeng_code);
    // The capital C is part of the name, so umeng_channel would be a different key.
    t.Field("umeng_Channel", &TamselInterface::umeng_Channel);
    t.Field("flurry_key", &TamselInterface::flurry_key);
    // The key has exactly this spelling, in the string as in the member; changing one without the
    // other breaks the pattern of the table.
    t.Field("market_reviwed_status", &TamselInterface::market_reviwed_status);
    // The comment fields and the itunes update fields below are parallel sets: a switch, a content
    // text, two button texts and an address. The itunes set adds itunes_is_forced.
    t.Field("comment_ctrl_switch", &TamselInterface::comment_ctrl_switch);
    t.Field("comment_content", &TamselInterface::comment_content);
    t.Field("comment_btnok", &TamselInterface::comment_btnok);
    t.Field("comment_btncancel", &TamselInterface::comment_btncancel);
    t.Field("comment_download_link", &TamselInterface::comment_download_link);
    t.Field("itunes_is_forced", &TamselInterface::itunes_is_forced);
    t.Field("itunes_update_ctrl_switch", &TamselInterface::itunes_update_ctrl_switch);
    t.Field("itunes_update_content", &TamselInterface::itunes_update_content);
    t.Field("itunes_update_btnok", &TamselInterface::itunes_update_btnok);
    t.Field("itunes_update_btncancel", &TamselInterface::itunes_update_btncancel);
    // This key says "updated" where its neighbours say "update", so it cannot be derived from
    // their prefix.
    t.Field("itunes_updated_url", &TamselInterface::itunes_updated_url);
    // The numbers are two digits with a leading zero and run to 05, while the ctrl_btn_img_url_
    // group stops at 04.
    t.Field("ctrl_internal_01", &TamselInterface::ctrl_internal_01);
    t.Field("ctrl_internal_02", &TamselInterface::ctrl_internal_02);
    t.Field("ctrl_internal_03", &TamselInterface::ctrl_internal_03);
    t.Field("ctrl_internal_04", &TamselInterface::ctrl_internal_04);
    t.Field("ctrl_internal_05", &TamselInterface::ctrl_internal_05);
    t.Field("girl_start", &TamselInterface::girl_start);
    t.Field("ctrl_unlock_img_switch", &TamselInterface::ctrl_unlock_img_switch);
    // The left group completes the earlier banner, pop and unsafe switches; its level is already
    // registered above as left_pop_level.
    t.Field("ctrl_left_banner_switch", &TamselInterface::ctrl_left_banner_switch);
    t.Field("ctrl_left_pop_switch", &TamselInterface::ctrl_left_pop_switch);
    t.Field("ctrl_unsafe_left_pop_switch", &TamselInterface::ctrl_unsafe_left_pop_switch);
    t.Field("girl_img_url", &TamselInterface::girl_img_url);
    t.Field("ctrl_left_banner_id", &TamselInterface::ctrl_left_banner_id);
    t.Field("ctrl_left_pop_id", &TamselInterface::ctrl_left_pop_id);
    t.Field("ctrl_fixed_pop_id", &TamselInterface::ctrl_fixed_pop_id);
    t.Field("ctrl_btn_img_url_01", &TamselInterface::ctrl_btn_img_url_01);
    t.Field("ctrl_btn_img_url_02", &TamselInterface::ctrl_btn_img_url_02);
    t.Field("ctrl_btn_img_url_03", &TamselInterface::ctrl_btn_img_url_03);
    t.Field("ctrl_btn_img_url_04", &TamselInterface::ctrl_btn_img_url_04);
    // The loading_ and button_ groups cover different networks: pavoad and vungle appear only
    // under button_, admob, mango, fb and tencent only under loading_, and left under both. The
    // loading switch for bu comes near the end.
    t.Field("loading_left_pop_switch", &TamselInterface::loading_left_pop_switch);
    t.Field("loading_admob_pop_switch", &TamselInterface::loading_admob_pop_switch);
    t.Field("loading_mango_pop_switch", &TamselInterface::loading_mango_pop_switch);
    t.Field("loading_fb_pop_switch", &TamselInterface::loading_fb_pop_switch);
    t.Field("loading_tencent_pop_switch", &TamselInterface::loading_tencent_pop_switch);
    t.Field("button_left_pop_switch", &TamselInterface::button_left_pop_switch);
    t.Field("button_pavoad_pop_switch", &TamselInterface::button_pavoad_pop_switch);
    t.Field("button_vungle_pop_switch", &TamselInterface::button_vungle_pop_switch);
    t.Field("ctrl_ad_percent", &TamselInterface::ctrl_ad_percent);
    t.Field("errMsg", &TamselInterface::errMsg);
    // None of the seven bu identifiers is seeded by the constructor, so they hold their declared
    // values until something writes them.
    t.Field("ctrl_bu_appid", &TamselInterface::ctrl_bu_appid);
    t.Field("ctrl_bu_banner_id", &TamselInterface::ctrl_bu_banner_id);
    t.Field("ctrl_bu_pop_id", &TamselInterface::ctrl_bu_pop_id);
    t.Field("ctrl_bu_splash_id", &TamselInterface::ctrl_bu_splash_id);
    t.Field("ctrl_bu_videoad_id", &TamselInterface::ctrl_bu_videoad_id);
    t.Field("ctrl_bu_rewardad_id", &TamselInterface::ctrl_bu_rewardad_id);
    t.Field("ctrl_bu_nativead_id", &TamselInterface::ctrl_bu_nativead_id);
    // Five switches for six placement identifiers: rewardad has an identifier but no switch of its
    // own.
    t.Field("ctrl_bu_nativead_switch", &TamselInterface::ctrl_bu_nativead_switch);
    t.Field("ctrl_bu_banner_switch", &TamselInterface::ctrl_bu_banner_switch);
    t.Field("ctrl_bu_pop_switch", &TamselInterface::ctrl_bu_pop_switch);
    t.Field("ctrl_bu_splash_switch", &TamselInterface::ctrl_bu_splash_switch);
    t.Field("ctrl_bu_videoad_switch", &TamselInterface::ctrl_bu_videoad_switch);
    // The unsafe switches, times and levels of bu exist for pop, splash and videoad; banner and
    // nativead have just the plain switch.
    t.Field("ctrl_unsafe_bu_pop_switch", &TamselInterface::ctrl_unsafe_bu_pop_switch);
    t.Field("ctrl_unsafe_bu_splash_switch", &TamselInterface::ctrl_unsafe_bu_splash_switch);
    t.Field("ctrl_unsafe_bu_videoad_switch", &TamselInterface::ctrl_unsafe_bu_videoad_switch);
    t.Field("ctrl_bu_pop_time", &TamselInterface::ctrl_bu_pop_time);
    t.Field("ctrl_bu_splash_time", &TamselInterface::ctrl_bu_splash_time);
    t.Field("ctrl_bu_videoad_time", &TamselInterface::ctrl_bu_videoad_time);
    t.Field("bu_pop_level", &TamselInterface::bu_pop_level);
    t.Field("bu_splash_level", &TamselInterface::bu_splash_level);
    t.Field("bu_videoad_level", &TamselInterface::bu_videoad_level);
    // The suffix is buad here, while the neighbouring keys use bu.
    t.Field("encouraged_ad_strategy_buad_switch", &TamselInterface::encouraged_ad_strategy_buad_switch);
    t.Field("loading_bu_pop_switch", &TamselInterface::loading_bu_pop_switch);
    t.Field("ctrl_areas_strategy", &TamselInterface::ctrl_areas_strategy);
}

}  // namespace Crashline
