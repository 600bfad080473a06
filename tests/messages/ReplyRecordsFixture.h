#pragma once
// The reply fixture with the mall and the guild window also recording what
// their own operations are asked, and every list the title, ranking, mall,
// goods, icon and guild replies fill emptied before and after each test.
#include <cstring>
#include <string>
#include <vector>

#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "messages/MerchantReplies.h"
#include "messages/ReplyFixture.h"
#include "messages/ReplyRecords.h"

namespace messagestest {

class RecordsWindow : public RecordingWindow, public MallWindowCalls, public GuildWindowCalls {
public:
    void RefresIocnhData(int page, int tab) override {
        calls.push_back("RefresIocnhData(" + std::to_string(page) + "," + std::to_string(tab) + ")");
    }
    void SetDataList(const std::vector<GuildDataEX>& rows) override {
        guildRows = rows;
        calls.push_back("SetDataList");
    }
    void SetGuildData(const GuildData& record) override {
        guild = record;
        calls.push_back("SetGuildData");
    }
    void SetMemberDataList(const std::vector<GuildMemberData>& rows) override {
        guildMembers = rows;
        calls.push_back("SetMemberDataList");
    }
    std::vector<GuildDataEX> guildRows;
    GuildData guild;
    std::vector<GuildMemberData> guildMembers;
};

class ReplyRecordsFixture : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        UIManagerEx* ui = UIManagerEx::GetInstance();
        for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id)
            ui->SetWindowMaker(UINAME(id), []() -> engine::RefPtr<UIBase> { return engine::make<RecordsWindow>(); });
        ui->Init(hud_.get());
        ResetRecords();
    }
    void TearDown() override {
        if (playHud_) {
            game()->m_pMainUILayer = savedHud_;
            playHud_->removeFromParent();
            playHud_ = nullptr;
        }
        ResetRecords();
        ReplyFixture::TearDown();
    }
    static void ResetRecords() {
        ClearReplyLists();
        FreeRecords(MenuList);
        FreeRecords(g_MenuItemList);
        g_nCurMerchant = 0;
        g_nLevelOrderType = 0;
        g_nLevelOrderSortType = 0;
    }
    // A HUD layer of its own, made the play layer's, and its top panel.
    MainUITop* UseTopPanel() {
        playHud_ = MainUILayer::createLayer();
        if (!playHud_) return nullptr;
        scene()->addChild(playHud_.get(), 1);
        savedHud_ = game()->m_pMainUILayer;
        game()->m_pMainUILayer = playHud_.get();
        return playHud_->GetTopPanel();
    }
    RecordsWindow* Records(int id) {
        return dynamic_cast<RecordsWindow*>(UIManagerEx::GetInstance()->GetUI(UINAME(id)));
    }
    // A "/"-separated body of records in their codec form.
    template <class T>
    static std::string RecordList(const std::vector<T>& records) {
        std::string body;
        for (const T& r : records) body += Record(r) + "/";
        return body;
    }
    // A GBK text into a length-prefixed field.
    template <size_t N>
    static void PutText(uint8_t& length, char (&field)[N], const std::string& gbk, int lengthByte = -1) {
        const size_t n = gbk.size() < N ? gbk.size() : N;
        std::memcpy(field, gbk.data(), n);
        length = static_cast<uint8_t>(lengthByte < 0 ? int(n) : lengthByte);
    }

    engine::RefPtr<MainUILayer> playHud_;
    MainUILayer* savedHud_ = nullptr;
};

} // namespace messagestest
