#pragma once
// The image libraries of the game: one global per library, three numbered
// families, and the lookups that choose a library from a number. Every
// library is created by LoadKXImagesLib and opened on its first frame lookup.
#include <string>

#include "images/KXImages.h"

extern TKXBaseImages* g_WDiocnImages; // "data/iconeffect.psk"
extern TKXBaseImages* g_WMainImages; // "data/prguse.psk"
extern TKXBaseImages* g_WMain2Images; // "data/prguse2.psk"
extern TKXBaseImages* g_WMain3Images; // "data/prguse3.psk"
extern TKXBaseImages* g_WHumImgImages; // "data/hum.psk"
extern TKXBaseImages* g_WTilesImages; // "data/tiles.psk"
extern TKXBaseImages* g_WTiles2Images; // "data/tiles2.psk"
extern TKXBaseImages* g_WSmTilesImages; // "data/smtiles.psk"
extern TKXBaseImages* g_WSmTiles2Images; // "data/smtiles2.psk"
extern TKXBaseImages* g_WChrSelImages; // "data/chrsel.psk"
extern TKXBaseImages* g_WMMapImages; // "data/mmap.psk"
extern TKXBaseImages* g_IconItemImages; // "data/prguse3.psk"
extern TKXBaseImages* g_WPetImages; // "data/pet.psk"
extern TKXBaseImages* g_WEffectImages; // "data/effect.psk"
extern TKXBaseImages* g_WisHumWingImages; // "data/cbohumeffect.psk"
extern TKXBaseImages* g_WHumWingImages; // "data/humeffect.psk"
extern TKXBaseImages* g_WHum2WingImages; // "data/humeffect2.psk"
extern TKXBaseImages* g_WHum3WingImages; // "data/humeffect3.psk"
extern TKXBaseImages* g_WUCPrguseImages; // "data/ui_android.psk"
extern TKXBaseImages* g_WISHumImgImages; // "data/cbohum.psk"
extern TKXBaseImages* g_WISHairImgImages; // "data/cbohair.psk"
extern TKXBaseImages* g_WHairBallImgImages; // "data/gz.psk"
extern TKXBaseImages* g_WHairImgImages; // "data/hair.psk"
extern TKXBaseImages* g_WHair2ImgImages; // "data/hair2.psk"
extern TKXBaseImages* g_WAsseHairImgImages; // "data/hair_ck.psk"
extern TKXBaseImages* g_WISoWeaponImages; // "data/cboweapon.psk"
extern TKXBaseImages* g_WAsseHumImgImages; // "data/hum_ck.psk"
extern TKXBaseImages* g_WHum2ImgImages; // "data/hum2.psk"
extern TKXBaseImages* g_WAsseHum2ImgImages; // "data/hum2_ck.psk"
extern TKXBaseImages* g_WHum3ImgImages; // "data/hum3.psk"
extern TKXBaseImages* g_WHum3BallImgImages; // "data/hum3_ball.psk"
extern TKXBaseImages* g_WHum4ImgImages; // "data/hum4.psk"
extern TKXBaseImages* g_WWeaponImages; // "data/weapon.psk"
extern TKXBaseImages* g_WasseLeaponImages; // "data/wep_ck_l.psk"
extern TKXBaseImages* g_WasseReaponImages; // "data/wep_ck_r.psk"
extern TKXBaseImages* g_WWeapon2Images; // "data/weapon2.psk"
extern TKXBaseImages* g_WasseLeapon2Images; // "data/wep2_ck_l.psk"
extern TKXBaseImages* g_WasseReapon2Images; // "data/wep2_ck_r.psk"
extern TKXBaseImages* g_WWeapon3Images; // "data/weapon3.psk"
extern TKXBaseImages* g_WasseLeapon3Images; // "data/wep3_ck_l.psk"
extern TKXBaseImages* g_WasseReapon3Images; // "data/wep3_ck_r.psk"
extern TKXBaseImages* g_WasseMagicImages; // "data/magic_ck.psk"
extern TKXBaseImages* g_WFlightImages; // "data/flight.psk"
extern TKXBaseImages* g_WisEffectImg; // "data/cboeffect.psk"
extern TKXBaseImages* g_WMagIconImages; // "data/magicon.psk"
extern TKXBaseImages* g_WNpcImgImages; // "data/npc.psk"
extern TKXBaseImages* g_WNpc2ImgImages; // "data/npc2.psk"
extern TKXBaseImages* g_WMagicImages; // "data/magic.psk"
extern TKXBaseImages* g_WMagic2Images; // "data/magic2.psk"
extern TKXBaseImages* g_WMagic3Images; // "data/magic3.psk"
extern TKXBaseImages* g_WMagic4Images; // "data/magic4.psk"
extern TKXBaseImages* g_WMagic5Images; // "data/magic5.psk"
extern TKXBaseImages* g_WMagic6Images; // "data/magic6.psk"
extern TKXBaseImages* g_WMagic7Images; // "data/magic7.psk"
extern TKXBaseImages* g_WMagic8Images; // "data/magic8.psk"
extern TKXBaseImages* g_WMagic7Images2; // "data/magic7-16.psk"
extern TKXBaseImages* g_WMagic8Images2; // "data/magic8-16.psk"
extern TKXBaseImages* g_WMagic9Images; // "data/magic9.psk"
extern TKXBaseImages* g_WMagic10Images; // "data/magic10.psk"
extern TKXBaseImages* g_WGameucImages; // "data/npcface.psk"
extern TKXBaseImages* g_WDragonImages; // "data/dragon.psk"
extern TKXBaseImages* g_WEventEffectImages; // "data/event.psk"
extern TKXBaseImages* g_WBagItemImages; // "data/items.psk"
extern TKXBaseImages* g_WBagItem2Images; // "data/items2.psk"
extern TKXBaseImages* g_WStateItemImages; // "data/stateitem.psk"
extern TKXBaseImages* g_WState2ItemImages; // "data/stateitem1.psk"
extern TKXBaseImages* g_WDnItemImages; // "data/dnitems.psk"
extern TKXBaseImages* g_WDnItem2Images; // "data/dnitems1.psk"
extern TKXBaseImages* g_WDchenghaoImages; // "data/chenghao.psk"

constexpr int kObjectLibCount = 20;
constexpr int kMonLibCount = 35;
constexpr int kNewMonLibCount = 40;
extern TKXBaseImages* g_WObjectArr[kObjectLibCount];       // "data/objects.psk", "data/objects2.psk" ...
extern TKXBaseImages* g_WMonImagesArr[kMonLibCount];       // "data/mon1.psk" ... "data/mon35.psk"
extern TKXBaseImages* g_WNEWMonImagesArr[kNewMonLibCount]; // "data/mon40.psk" ... "data/mon79.psk"

// Creates every library (registered, not opened).
void LoadKXImagesLib();
// Puts a fresh library object in place of the one a short name selects
// ("hum2", "mon45", "objects3" ...), after its file was fetched whole.
void LoadKXImagesLibMax(const std::string& shortName);
// The monster library of an appearance number, or null.
TKXBaseImages* GetMonImg(int appearance);
// Monster library b (0..34), created on first use.
TKXBaseImages* GetMonImagesByIndex(int b);
TDXTextureSurface* GetObjs(int library, int frame);
TDXTextureSurface* GetObjsEx(int library, int frame, int& x, int& y);
// The frame of a ground-item look; its TextureKey is set even before it is decoded.
TDXTextureSurface* GetDntateImg(int look);
TDXTextureSurface* GetMinmapImg(int index);
void InitializeImage();
int EarthquakeIDX(int);
int EarthquakeIDY(int);
