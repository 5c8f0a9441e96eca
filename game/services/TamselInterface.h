/*
 * Holds the record as plain public numbers and strings, with no checks or logic of its own, so
 * whatever value is stored in a member is what its readers get. The in-class initialisers run
 * before the constructor body, which therefore starts from zeros and empty strings, with one
 * number as the exception. Member names double as JSON names, so renaming, adding or removing one
 * means changing the reflection table along with it.
 */
#pragma once
// TamselInterface: the online switch record. Members and JSON names as the record service
// sends them, in its order; a switch is 1 for on, intervals are whole seconds, levels are
// priorities (lower first). String defaults named after a build setting take that setting.
// The reflection table in TamselInterface.cpp reads and writes it, so JSON and C++ agree.
#include <string>

namespace Crashline {

struct TamselInterface {
    /// The default record: every member at its default, build settings filled in.
    TamselInterface();

    // Switches are int, not bool, and nothing here limits them to 0 and 1.
    int ctrl_admob_banner_switch = 0;
    int ctrl_fb_banner_switch = 0;
    int ctrl_tencent_banner_switch = 0;
    std::string ctrl_admob_banner_id;
    std::string tencent_app_key;
    std::string ctrl_tencent_banner_id;
    std::string ctrl_tencent_pop_id;
    std::string ctrl_admob_pop_id;
    std::string ctrl_fb_banner_id;
    std::string ctrl_fb_pop_id;
    int ctrl_banner_switch = 0;
    std::string ctrl_banner_iphone_id;
    std::string ctrl_banner_ipad_id;
    std::string pavoad_code;
    std::string vungle_code;
    int ctrl_pop_switch = 0;
    int ctrl_admob_pop_switch = 0;
    int ctrl_fb_pop_switch = 0;
    int ctrl_pavoad_pop_switch = 0;
    int ctrl_mango_pop_switch = 0;
    int ctrl_vungle_pop_switch = 0;
    int ctrl_tencent_pop_switch = 0;
    // These six follow the order of the six plain pop switches above, and each is stored
    // separately from its plain counterpart: setting one leaves the other as it was.
    int ctrl_unsafe_admob_pop_switch = 0;
    int ctrl_unsafe_fb_pop_switch = 0;
    int ctrl_unsafe_pavoad_pop_switch = 0;
    int ctrl_unsafe_mango_pop_switch = 0;
    int ctrl_unsafe_vungle_pop_switch = 0;
    int ctrl_unsafe_tencent_pop_switch = 0;
    // Priority comes from the value, not from the order of the members: a level of 1 goes before a
    // level of 2. The initialisers leave all levels equal at 0.
    int admob_pop_level = 0;
    int tencent_pop_level = 0;
    int mango_pop_level = 0;
    int pavoad_pop_level = 0;
    int vungle_pop_level = 0;
    int fb_pop_level = 0;
    int left_pop_level = 0;
    int ctrl_admob_pop_time = 0;
    int ctrl_pavoad_pop_time = 0;
    int ctrl_fb_pop_time = 0;
    int ctrl_mango_pop_time = 0;
    int ctrl_vungle_pop_time = 0;
    int ctrl_tencent_pop_time = 0;
    int encouraged_ad_strategy = 0;
    int encouraged_ad_strategy_pavoad_switch = 0;
    int encouraged_ad_strategy_vungle_switch = 0;
    std::string umeng_code;
    std::string umeng_Channel;
    std::string flurry_key;
    // The spelling is part of the JSON name, so correcting it here alone would break the match
    // with the record.
    int market_reviwed_status = 0;
    int comment_ctrl_switch = 0;
    std::string comment_content;
    std::string comment_btnok;
    std::string comment_btncancel;
    std::string comment_download_link;
    int itunes_is_forced = 0;
    int itunes_update_ctrl_switch = 0;
    std::string itunes_update_content;
    std::string itunes_update_btnok;
    std::string itunes_update_btncancel;
    std::string itunes_updated_url;
    int ctrl_internal_01 = 0;
    int ctrl_internal_02 = 0;
    int ctrl_internal_03 = 0;
    int ctrl_internal_04 = 0;
    int ctrl_internal_05 = 0;
    int girl_start = 0;
    int ctrl_unlock_img_switch = 0;
    int ctrl_left_banner_switch = 0;
    int ctrl_left_pop_switch = 0;
    int ctrl_unsafe_left_pop_switch = 0;
    std::string girl_img_url;
    std::string ctrl_left_banner_id;
    std::string ctrl_left_pop_id;
    std::string ctrl_fixed_pop_id;
    std::string ctrl_btn_img_url_01;
    std::string ctrl_btn_img_url_02;
    std::string ctrl_btn_img_url_03;
    std::string ctrl_btn_img_url_04;
    int loading_left_pop_switch = 0;
    int loading_admob_pop_switch = 0;
    int loading_mango_pop_switch = 0;
    int loading_fb_pop_switch = 0;
    int loading_tencent_pop_switch = 0;
    int button_left_pop_switch = 0;
    int button_pavoad_pop_switch = 0;
    int button_vungle_pop_switch = 0;
    // The one number whose initialiser is not 0, so a zero-filled record differs from the default
    // one.
    int ctrl_ad_percent = 300;
    std::string errMsg;
    // In this group pop, splash and videoad each have an id, a switch, an unsafe switch, a time
    // and a level; banner and nativead have just an id and a switch, and rewardad has an id alone.
    std::string ctrl_bu_appid;
    std::string ctrl_bu_banner_id;
    std::string ctrl_bu_pop_id;
    std::string ctrl_bu_splash_id;
    std::string ctrl_bu_videoad_id;
    std::string ctrl_bu_rewardad_id;
    std::string ctrl_bu_nativead_id;
    int ctrl_bu_nativead_switch = 0;
    int ctrl_bu_banner_switch = 0;
    int ctrl_bu_pop_switch = 0;
    int ctrl_bu_splash_switch = 0;
    int ctrl_bu_videoad_switch = 0;
    int ctrl_unsafe_bu_pop_switch = 0;
    int ctrl_unsafe_bu_splash_switch = 0;
    int ctrl_unsafe_bu_videoad_switch = 0;
    int ctrl_bu_pop_time = 0;
    int ctrl_bu_splash_time = 0;
    int ctrl_bu_videoad_time = 0;
    int bu_pop_level = 0;
    int bu_splash_level = 0;
    int bu_videoad_level = 0;
    int encouraged_ad_strategy_buad_switch = 0;
    int loading_bu_pop_switch = 0;
    int ctrl_areas_strategy = 0;
};

}  // namespace Crashline
