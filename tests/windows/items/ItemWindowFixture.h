#pragma once
// Item-window tests: the HUD with the game's windows (the HUD registers
// them), an own actor, requests going to a scripted server, generated
// item-icon and worn-item libraries whose frames are all decoded, bag and
// equipment records made to order, and touches through the HUD's routing or
// a player's finger.
#include <memory>
#include <string>

#include "core/CharsetConvert.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "images/PskFrameDownloader.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "support/PskBuilder.h"
#include "support/TouchDriver.h"
#include "tests/hud/HudFixture.h"
#include "tooltips/TipsManagerEx.h"
#include "windows/items/BackPackUI.h"
#include "windows/items/CharacterInfoUI.h"
#include "support/WaitFor.h"

namespace itemtest {

class ItemWindowFixture : public hudtest::HudNetFixture {
protected:
    static constexpr int kIcons = 8;

    void SetUp() override {
        HudNetFixture::SetUp();
        PskFrameDownloader::GetInstance()->Reset();
        engine::FileUtils::createDirectory(dataDir_ + "data");
        testsupport::PskBuilder icons;
        for (int i = 0; i < kIcons; ++i) icons.NoisePicture(36, 36);
        ASSERT_TRUE(icons.WriteTo(dataDir_ + "data/itemwin_items.psk"));
        testsupport::PskBuilder worn;
        for (int i = 0; i < kIcons; ++i) worn.NoisePicture(40, 80, int16_t(-20), int16_t(60));
        ASSERT_TRUE(worn.WriteTo(dataDir_ + "data/itemwin_state.psk"));
        bagLib_.reset(CreateImages("data/itemwin_items.psk"));
        stateLib_.reset(CreateImages("data/itemwin_state.psk"));
        bagLib_->SyncDecode = stateLib_->SyncDecode = true;
        savedBag_ = g_WBagItemImages;
        savedState_ = g_WStateItemImages;
        g_WBagItemImages = bagLib_.get();
        g_WStateItemImages = stateLib_.get();
        // Ask once so that every frame is read and decoded before the windows look.
        for (int i = 0; i < kIcons; ++i) {
            bagLib_->GetCachedImage(i, nullptr, nullptr);
            stateLib_->GetCachedImage(i, nullptr, nullptr);
        }
        makeMe();
        g_MySelf->Name = CharsetConvert::u2a("勇士");
        g_dwEatTime = 0;
        bag_ = dynamic_cast<BackPackUI*>(UIManagerEx::GetInstance()->GetUI(UI_BACKPACK));
        character_ = dynamic_cast<CharacterInfoUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHARACTERINFO));
        ASSERT_NE(bag_, nullptr);
        ASSERT_NE(character_, nullptr);
        becomePlayLayersHud();
    }
    void TearDown() override {
        TipsManagerEx::GetInstance()->Close();
        UIManagerEx::GetInstance()->CloseAll();
        ClearHeldItems();
        ClearWaitingUseItem();
        g_EatingItem = nullptr;
        g_WBagItemImages = savedBag_;
        g_WStateItemImages = savedState_;
        EXPECT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        bagLib_.reset();
        stateLib_.reset();
        PskFrameDownloader::GetInstance()->Reset();
        HudNetFixture::TearDown();
    }

    // A new record: name (UTF-8), kind, icon frame, id; a stack's count and most.
    static TClientItem* makeItem(const std::string& utf8, int kind, int icon, int id, int count = 1, int most = 1,
                                 int flag = 0) {
        auto* item = new TClientItem();
        const std::string gbk = CharsetConvert::u2a(utf8.c_str());
        item->s.NameLen = uint8_t(gbk.size());
        gbk.copy(item->s.Name, sizeof item->s.Name);
        item->s.Kind = uint8_t(kind);
        item->s.IconIndex = uint16_t(icon);
        item->s.Flag20 = int8_t(flag);
        item->ItemId = id;
        item->Durability = uint16_t(count);
        item->MaxDurability = uint16_t(most);
        return item;
    }
    TClientItem* put(int slot, TClientItem* item) {
        delete g_ItemArr[slot];
        g_ItemArr[slot] = item;
        bag_->RefreshData(); // as the bag replies do
        return item;
    }
    void wear(int place, const std::string& utf8, int kind, int icon, int id) {
        std::unique_ptr<TClientItem> item(makeItem(utf8, kind, icon, id));
        g_UseItems[place] = *item;
    }
    static std::string gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }
    // The bag slot of the first item of that name, or -1.
    static int slotOf(const char* utf8) {
        std::string name = gbk(utf8);
        return GetDesignationIndex(name);
    }

    void openBag() {
        if (!bag_->isVisible()) UIManagerEx::GetInstance()->Open(UI_BACKPACK);
    }
    void openCharacter(CurPanelType panel = PANEL_EQUIP) {
        if (!character_->isVisible()) UIManagerEx::GetInstance()->Open(UI_CHARACTERINFO);
        character_->SetPanelType(panel);
        character_->RefreshPanel();
    }
    engine::Vec2 cellCentre(int slot) const { return centre(bag_->GetCell(slot)); }
    // Down on `from`, a few moves, up on `to`, through the HUD's routing.
    void dragTo(engine::Vec2 from, engine::Vec2 to) {
        down(from);
        for (int i = 1; i <= 4; ++i) moveTo(from + (to - from) * (float(i) / 4));
        up();
    }
    void tapAt(engine::Vec2 at) {
        down(at);
        up();
    }

    // A player's finger: through the director, the play layer and the HUD.
    testsupport::TouchDriver finger_{[this](int64_t ms) { frame(ms); }};
    BackPackUI* bag_ = nullptr;
    CharacterInfoUI* character_ = nullptr;
    std::unique_ptr<TKXBaseImages> bagLib_, stateLib_;
    TKXBaseImages* savedBag_ = nullptr;
    TKXBaseImages* savedState_ = nullptr;
};

} // namespace itemtest
