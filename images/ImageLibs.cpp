/*
 * Keeps the game's image libraries in global pointers and hands out pictures from them. A table
 * ties the single globals to their files, while the object and monster libraries sit in arrays
 * filled from numbered file names. LoadKXImagesLib fills them all at once and LoadKXImagesLibMax
 * swaps in a fresh object for one named library; both go through Replace, which retires the old
 * object instead of deleting it. The lookups turn an object, monster or item number into a library
 * or a frame; the picture getters return null while their library is unset, whereas
 * GetMonImagesByIndex creates a missing one.
 */
#include "images/ImageLibs.h"

#include <cstdlib>
#include <vector>

// These pointers are null until LoadKXImagesLib has run, and a later load may point them at other
// objects, so code that keeps a copy goes on using the retired library.
TKXBaseImages* g_WDiocnImages = nullptr;
TKXBaseImages* g_WMainImages = nullptr;
TKXBaseImages* g_WMain2Images = nullptr;
TKXBaseImages* g_WMain3Images = nullptr;
TKXBaseImages* g_WHumImgImages = nullptr;
TKXBaseImages* g_WTilesImages = nullptr;
TKXBaseImages* g_WTiles2Images = nullptr;
TKXBaseImages* g_WSmTilesImages = nullptr;
TKXBaseImages* g_WSmTiles2Images = nullptr;
TKXBaseImages* g_WChrSelImages = nullptr;
TKXBaseImages* g_WMMapImages = nullptr;
// Filled from the same file as g_WMain3Images, but passed over when LoadKXImagesLibMax is asked
// for prguse3.
TKXBaseImages* g_IconItemImages = nullptr;
TKXBaseImages* g_WPetImages = nullptr;
TKXBaseImages* g_WEffectImages = nullptr;
TKXBaseImages* g_WisHumWingImages = nullptr;
TKXBaseImages* g_WHumWingImages = nullptr;
TKXBaseImages* g_WHum2WingImages = nullptr;
TKXBaseImages* g_WHum3WingImages = nullptr;
TKXBaseImages* g_WUCPrguseImages = nullptr;
TKXBaseImages* g_WISHumImgImages = nullptr;
TKXBaseImages* g_WISHairImgImages = nullptr;
TKXBaseImages* g_WHairBallImgImages = nullptr;
TKXBaseImages* g_WHairImgImages = nullptr;
TKXBaseImages* g_WHair2ImgImages = nullptr;
TKXBaseImages* g_WAsseHairImgImages = nullptr;
TKXBaseImages* g_WISoWeaponImages = nullptr;
TKXBaseImages* g_WAsseHumImgImages = nullptr;
TKXBaseImages* g_WHum2ImgImages = nullptr;
TKXBaseImages* g_WAsseHum2ImgImages = nullptr;
TKXBaseImages* g_WHum3ImgImages = nullptr;
TKXBaseImages* g_WHum3BallImgImages = nullptr;
TKXBaseImages* g_WHum4ImgImages = nullptr;
TKXBaseImages* g_WWeaponImages = nullptr;
TKXBaseImages* g_WasseLeaponImages = nullptr;
TKXBaseImages* g_WasseReaponImages = nullptr;
TKXBaseImages* g_WWeapon2Images = nullptr;
TKXBaseImages* g_WasseLeapon2Images = nullptr;
TKXBaseImages* g_WasseReapon2Images = nullptr;
TKXBaseImages* g_WWeapon3Images = nullptr;
TKXBaseImages* g_WasseLeapon3Images = nullptr;
TKXBaseImages* g_WasseReapon3Images = nullptr;
TKXBaseImages* g_WasseMagicImages = nullptr;
TKXBaseImages* g_WFlightImages = nullptr;
TKXBaseImages* g_WisEffectImg = nullptr;
TKXBaseImages* g_WMagIconImages = nullptr;
TKXBaseImages* g_WNpcImgImages = nullptr;
TKXBaseImages* g_WNpc2ImgImages = nullptr;
TKXBaseImages* g_WMagicImages = nullptr;
TKXBaseImages* g_WMagic2Images = nullptr;
TKXBaseImages* g_WMagic3Images = nullptr;
TKXBaseImages* g_WMagic4Images = nullptr;
TKXBaseImages* g_WMagic5Images = nullptr;
TKXBaseImages* g_WMagic6Images = nullptr;
TKXBaseImages* g_WMagic7Images = nullptr;
TKXBaseImages* g_WMagic8Images = nullptr;
TKXBaseImages* g_WMagic7Images2 = nullptr;
TKXBaseImages* g_WMagic8Images2 = nullptr;
TKXBaseImages* g_WMagic9Images = nullptr;
TKXBaseImages* g_WMagic10Images = nullptr;
TKXBaseImages* g_WGameucImages = nullptr;
TKXBaseImages* g_WDragonImages = nullptr;
TKXBaseImages* g_WEventEffectImages = nullptr;
TKXBaseImages* g_WBagItemImages = nullptr;
TKXBaseImages* g_WBagItem2Images = nullptr;
TKXBaseImages* g_WStateItemImages = nullptr;
TKXBaseImages* g_WState2ItemImages = nullptr;
TKXBaseImages* g_WDnItemImages = nullptr;
TKXBaseImages* g_WDnItem2Images = nullptr;
TKXBaseImages* g_WDchenghaoImages = nullptr;

// Index 0 is data/objects.psk and index k is data/objects(k+1).psk, so index 4 holds objects5.
TKXBaseImages* g_WObjectArr[kObjectLibCount] = {};
// Index n holds mon(n+1): index 0 is data/mon1.psk.
TKXBaseImages* g_WMonImagesArr[kMonLibCount] = {};
// Index n holds mon(n+40): index 0 is data/mon40.psk.
TKXBaseImages* g_WNEWMonImagesArr[kNewMonLibCount] = {};

namespace {

// One row of the table below: the address of a global, so that the loaders can assign to it, and
// the file that belongs there.
struct SingleLib {
    TKXBaseImages** global;
    // Must start with "data/" and end in a four-character extension, because LoadKXImagesLibMax
    // cuts the short name out by fixed lengths.
    const char* file;
    // False keeps the row out of the name search in LoadKXImagesLibMax; LoadKXImagesLib loads it
    // either way.
    bool byShortName;
};

// The name search stops at its first match, so of several rows with one file only the first that
// has byShortName set would be replaced. A new single library needs its global above and a row
// here.
const SingleLib kSingleLibs[] = {
    {&g_WDiocnImages, "data/iconeffect.psk", true},
    {&g_WMainImages, "data/prguse.psk", true},
    {&g_WMain2Images, "data/prguse2.psk", true},
    {&g_WMain3Images, "data/prguse3.psk", true},
    {&g_WHumImgImages, "data/hum.psk", true},
    {&g_WTilesImages, "data/tiles.psk", true},
    {&g_WTiles2Images, "data/tiles2.psk", true},
    {&g_WSmTilesImages, "data/smtiles.psk", true},
    {&g_WSmTiles2Images, "data/smtiles2.psk", true},
    {&g_WChrSelImages, "data/chrsel.psk", true},
    {&g_WMMapImages, "data/mmap.psk", true},
    {&g_IconItemImages, "data/prguse3.psk", false},
    {&g_WPetImages, "data/pet.psk", false},
    {&g_WEffectImages, "data/effect.psk", true},
    {&g_WisHumWingImages, "data/cbohumeffect.psk", false},
    {&g_WHumWingImages, "data/humeffect.psk", true},
    {&g_WHum2WingImages, "data/humeffect2.psk", true},
    {&g_WHum3WingImages, "data/humeffect3.psk", true},
    {&g_WUCPrguseImages, "data/ui_android.psk", true},
    {&g_WISHumImgImages, "data/cbohum.psk", false},
    {&g_WISHairImgImages, "data/cbohair.psk", false},
    {&g_WHairBallImgImages, "data/gz.psk", true},
    {&g_WHairImgImages, "data/hair.psk", true},
    {&g_WHair2ImgImages, "data/hair2.psk", true},
    {&g_WAsseHairImgImages, "data/hair_ck.psk", false},
    {&g_WISoWeaponImages, "data/cboweapon.psk", false},
    {&g_WAsseHumImgImages, "data/hum_ck.psk", false},
    {&g_WHum2ImgImages, "data/hum2.psk", true},
    {&g_WAsseHum2ImgImages, "data/hum2_ck.psk", false},
    {&g_WHum3ImgImages, "data/hum3.psk", true},
    {&g_WHum3BallImgImages, "data/hum3_ball.psk", false},
    {&g_WHum4ImgImages, "data/hum4.psk", true},
    {&g_WWeaponImages, "data/weapon.psk", true},
    {&g_WasseLeaponImages, "data/wep_ck_l.psk", false},
    {&g_WasseReaponImages, "data/wep_ck_r.psk", false},
    {&g_WWeapon2Images, "data/weapon2.psk", true},
    {&g_WasseLeapon2Images, "data/wep2_ck_l.psk", false},
    {&g_WasseReapon2Images, "data/wep2_ck_r.psk", false},
    {&g_WWeapon3Images, "data/weapon3.psk", true},
    {&g_WasseLeapon3Images, "data/wep3_ck_l.psk", false},
    {&g_WasseReapon3Images, "data/wep3_ck_r.psk", false},
    {&g_WasseMagicImages, "data/magic_ck.psk", false},
    {&g_WFlightImages, "data/flight.psk", false},
    {&g_WisEffectImg, "data/cboeffect.psk", false},
    {&g_WMagIconImages, "data/magicon.psk", true},
    {&g_WNpcImgImages, "data/npc.psk", true},
    {&g_WNpc2ImgImages, "data/npc2.psk", true},
    {&g_WMagicImages, "data/magic.psk", true},
    {&g_WMagic2Images, "data/magic2.psk", true},
    {&g_WMagic3Images, "data/magic3.psk", true},
    {&g_WMagic4Images, "data/magic4.psk", true},
    {&g_WMagic5Images, "data/magic5.psk", true},
    {&g_WMagic6Images, "data/magic6.psk", true},
    {&g_WMagic7Images, "data/magic7.psk", true},
    {&g_WMagic8Images, "data/magic8.psk", true},
    {&g_WMagic7Images2, "data/magic7-16.psk", true},
    {&g_WMagic8Images2, "data/magic8-16.psk", true},
    {&g_WMagic9Images, "data/magic9.psk", true},
    {&g_WMagic10Images, "data/magic10.psk", true},
    {&g_WGameucImages, "data/npcface.psk", false},
    {&g_WDragonImages, "data/dragon.psk", true},
    {&g_WEventEffectImages, "data/event.psk", true},
    {&g_WBagItemImages, "data/items.psk", true},
    {&g_WBagItem2Images, "data/items2.psk", true},
    {&g_WStateItemImages, "data/stateitem.psk", true},
    {&g_WState2ItemImages, "data/stateitem1.psk", true},
    {&g_WDnItemImages, "data/dnitems.psk", true},
    {&g_WDnItem2Images, "data/dnitems1.psk", true},
    {&g_WDchenghaoImages, "data/chenghao.psk", true},
};

// Library objects taken out of their globals stay alive (pointers to them
// and to their frames may still be held), out of the registry.
std::vector<TKXBaseImages*>& RetiredLibs() {
    // The vector is allocated once and never freed, so the retired libraries are not torn down at
    // process exit either. The list grows with each replacement.
    static auto* v = new std::vector<TKXBaseImages*>;
    return *v;
}

// Puts lib into slot, which is taken by reference so that the global itself changes. The old
// object leaves the registry first, so that lookups there no longer find it, and is then kept in
// RetiredLibs. An empty slot is simply filled.
void Replace(TKXBaseImages*& slot, TKXBaseImages* lib) {
    if (slot) {
        UnregisterImageLib(slot);
        RetiredLibs().push_back(slot);
    }
    slot = lib;
}

std::string MonFile(int n) { return "data/mon" + std::to_string(n) + ".psk"; }
// There is no number 1 in these names: k = 0 gives objects.psk and k = 1 gives objects2.psk.
std::string ObjectFile(int k) { return k == 0 ? "data/objects.psk" : "data/objects" + std::to_string(k + 1) + ".psk"; }

// A library object that its first lookup registers.
TKXBaseImages* Unregistered(const std::string& file) {
    auto* lib = new TKXBaseImages;
    lib->FileName = file;
    return lib;
}

} // namespace

// Can be called again: filled slots have their old objects retired by Replace. The argument is
// evaluated first, so CreateImages runs before the old library is unregistered.
void LoadKXImagesLib() {
    for (const SingleLib& s : kSingleLibs) Replace(*s.global, CreateImages(s.file));
    for (int k = 0; k < kObjectLibCount; ++k) Replace(g_WObjectArr[k], CreateImages(ObjectFile(k)));
    for (int k = 0; k < kMonLibCount; ++k) Replace(g_WMonImagesArr[k], CreateImages(MonFile(k + 1)));
    for (int k = 0; k < kNewMonLibCount; ++k) Replace(g_WNEWMonImagesArr[k], CreateImages(MonFile(k + 40)));
}

// Puts a fresh, not yet registered object in place of the library called shortName, which is the
// file name without folder and extension. The single libraries are tried first, then the monster
// and object arrays by number. A name that fits none of them changes nothing.
void LoadKXImagesLibMax(const std::string& shortName) {
    for (const SingleLib& s : kSingleLibs) {
        std::string file = s.file;
        // Drops the 5 characters of "data/" and the 4 of ".psk": "data/hum.psk" has 12 characters,
        // so substr(5, 3) gives "hum".
        if (s.byShortName && file.substr(5, file.size() - 9) == shortName) {
            Replace(*s.global, Unregistered(file));
            return;
        }
    }
    const std::string file = "data/" + shortName + ".psk";
    if (shortName.find("mon") != std::string::npos) {
        // The number is read from the fourth character on: "mon7" gives 7 and index 6, "mon45" in
        // the second range gives index 5. A bare "mon", or no digits there, gives 0, which fits
        // neither range.
        int n = shortName.size() > 3 ? std::atoi(shortName.c_str() + 3) : 0;
        if (n >= 1 && n <= kMonLibCount) Replace(g_WMonImagesArr[n - 1], Unregistered(file));
        else if (n >= 40 && n <= 79) Replace(g_WNEWMonImagesArr[n - 40], Unregistered(file));
        return;
    }
    // Handled before the numbered names because it has no digits; below, it would give 0 and be
    // ignored.
    if (shortName == "objects") {
        Replace(g_WObjectArr[0], Unregistered("data/objects.psk"));
        return;
    }
    if (shortName.find("objects") != std::string::npos) {
        // The number follows the seven letters and counts from 1, as in ObjectFile: "objects5"
        // replaces index 4.
        int n = shortName.size() > 7 ? std::atoi(shortName.c_str() + 7) : 0;
        if (n >= 1 && n <= kObjectLibCount) Replace(g_WObjectArr[n - 1], Unregistered(file));
    }
}

// Takes a zero-based index, so 6 means mon7.psk. An empty slot is filled on first use, so this
// also works before LoadKXImagesLib; an index out of range gives null.
TKXBaseImages* GetMonImagesByIndex(int b) {
    if (b < 0 || b >= kMonLibCount) return nullptr;
    if (!g_WMonImagesArr[b]) g_WMonImagesArr[b] = CreateImages(MonFile(b + 1));
    return g_WMonImagesArr[b];
}

// Picks the library for a monster picture number. Below 2000 the last digit is dropped, so 345
// becomes 34 and gives mon35.psk; from 2000 on the number is matched whole, so 2310 gives index
// 23, mon24.psk. Numbers outside the listed ranges, such as 350 or 2000, give null, and so may the
// effect and pet libraries while they are not loaded.
TKXBaseImages* GetMonImg(int a) {
    int b = a < 2000 ? a / 10 : a;
    if (b >= 0 && b <= 34) return GetMonImagesByIndex(b);
    // Here the dropped digit matters again: 900 to 903 use the effect library, 904 to 909 use
    // index 33, mon34.psk.
    if (b == 90) return a > 903 ? GetMonImagesByIndex(33) : g_WEffectImages;
    if (b == 2310 || b == 2311) return GetMonImagesByIndex(23);
    if (b >= 3110 && b <= 3113) return GetMonImagesByIndex(31);
    if (b >= 3210 && b <= 3217) return GetMonImagesByIndex(32);
    if (b >= 5000 && b <= 5008) return g_WPetImages;
    return nullptr;
}

// An index out of range falls back to library 0 rather than to null, so a bad library number still
// yields a picture from objects.psk if it has that frame.
static TKXBaseImages* ObjectLib(int library) {
    return g_WObjectArr[library >= 0 && library < kObjectLibCount ? library : 0];
}

TDXTextureSurface* GetObjs(int library, int frame) {
    TKXBaseImages* lib = ObjectLib(library);
    return lib ? lib->GetCachedImage(frame, nullptr, nullptr) : nullptr;
}

// Like GetObjs, but passes x and y on to GetCachedImage. Without a library they are left
// untouched, so callers should set them beforehand.
TDXTextureSurface* GetObjsEx(int library, int frame, int& x, int& y) {
    TKXBaseImages* lib = ObjectLib(library);
    return lib ? lib->GetCachedImage(frame, &x, &y) : nullptr;
}

// Looks up to 9999 are frames of the first item library; from 10000 on they count from 0 in the
// second, so 10005 is its frame 5.
TDXTextureSurface* GetDntateImg(int look) {
    TKXBaseImages* lib = look <= 9999 ? g_WDnItemImages : g_WDnItem2Images;
    int frame = look <= 9999 ? look : look - 10000;
    if (!lib) return nullptr;
    TDXTextureSurface* s = lib->GetCachedImage(frame, nullptr, nullptr);
    // BaseKey plus the frame number within its own library, not the look, is stamped on the
    // surface at each successful lookup.
    if (s) s->TextureKey = lib->BaseKey + frame;
    return s;
}

TDXTextureSurface* GetMinmapImg(int index) {
    return g_WMMapImages ? g_WMMapImages->GetCachedImage(index, nullptr, nullptr) : nullptr;
}

void InitializeImage() {}
int EarthquakeIDX(int) { return 0; }
int EarthquakeIDY(int) { return 0; }
