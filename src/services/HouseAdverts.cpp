/*
 * Turns a fixed table into advert creatives, looking up pictures by name and picking one headline
 * each, and gives them with three shared pictures to the engine's house advert module.
 */
#include "services/HouseAdverts.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/ads/HouseAds.h"

namespace cl {

namespace {
struct Advert {
    const char* name;
    const char* picture;
    const char* banner;
    const char* english;
    const char* arabic;
};

const Advert kAdverts[] = {
    {"arena", "ad_arena", "ad_banner_arena", "ARENA MODE: hold the line against ever faster waves",
     "وضع الساحة: اصمد أمام موجات تزداد سرعة"},
    {"levels", "ad_levels", "ad_banner_levels", "40 LEVELS: crouch, aim and clear every street",
     "٤٠ مرحلة: احتمِ وصوّب ونظّف كل شارع"},
};
}  // namespace

void ProvideHouseAdverts(int language) {
    std::vector<ads::HouseAds::Creative> list;
    // Only 0 selects English; 1 or any other value selects Arabic and sets the last field. The
    // choice is made here, so a change of language needs a new call.
    for (const Advert& a : kAdverts)
        list.push_back({a.name, Textures::Get(a.picture), Textures::Get(a.banner), language == 0 ? a.english : a.arabic,
                        language != 0});
    ads::HouseAds::Look look{Textures::Get("ad_close"), Textures::Get("ad_skip"), Textures::Get("ad_badge")};
    Engine::Current().Module<ads::HouseAds>().SetCreatives(std::move(list), std::move(look));
}

}  // namespace cl
