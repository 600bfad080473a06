/*
 * Calls the client's request functions and checks the exact frames they send: message code,
 * numbers and text, or no frame at all for refused input. Tables of requests run through check(),
 * which hands them to the shared runner. The other tests script a server, run it, connect, call,
 * wait until the script is done and then read the captured frames. Some requests read or change
 * globals, so rows of a table can depend on their order, and globals set here have to be reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "messages/TClientMagic.h"
#include "messages/TStdItem.h"
#include "net/GameRequests.h"
#include "net/ODClient.h"
#include "support/ResourcePaths.h"
#include "tests/net/NetFixture.h"
#include "tests/net/RequestGroups.h"
#include "ui/PromptManager.h"
#include "support/WaitFor.h"

namespace {

using nettest::NetFixture;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

// The tables expect this value with their requests, and the stall test reads it back from the
// header's Extra.
constexpr int kCert = 4242;

using Case = nettest::RequestCase;

// Request texts go out in the client's own charset, so the input and the expected body both use
// the converted bytes.
std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// Counts lines, not occurrences: a line that holds the part twice adds one.
size_t logsContaining(const std::vector<std::string>& logs, const std::string& part) {
    size_t n = 0;
    for (const auto& l : logs) n += l.find(part) != std::string::npos;
    return n;
}

// Gives each test a known Certification and a copy of the log, so that a refusal can be checked by
// its message as well as by the missing frame.
class GameRequests : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        Certification = kCert;
        old_ = engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so the old one must be back before logs_ is destroyed.
        engine::setLogSink(old_);
        Certification = 0;
        NetFixture::TearDown();
    }

    // A row lists the frames expected from its call; an empty list means that nothing may be sent.
    void check(const std::vector<Case>& cases) { nettest::expectRequests(cases, kCert); }

    std::vector<std::string> logs_;
    engine::LogSink old_;
};

TEST_F(GameRequests, ItemsNpcsShopsAndSkills) {
    const std::string sword = Gbk("屠龙刀");
    // Numbers wider than 16 bits are split over two fields: 70000 in SendBuyItem goes out as 4464
    // and 1, since 70000 = 1 * 65536 + 4464, and 0x12345678 as 0x5678 and 0x1234. SeparateItem has
    // a single field for its second argument, so 65535 still passes while 65537 and -1 are
    // refused.
    check({
        {"SendTakeOnItem", [&] { SendTakeOnItem(5, 77001, sword); }, {{1003, 77001, 5, 0, 0, sword}}},
        {"SendTakeOffItem", [&] { SendTakeOffItem(2, 9, sword); }, {{1004, 9, 2, 0, 0, sword}}},
        {"SendDropItem", [&] { SendDropItem(sword, 31); }, {{1000, 31, 0, 0, 0, sword}}},
        {"SendDropGold", [] { SendDropGold(500); }, {{1016, 500, 0, 0, 0, ""}}},
        {"SendDropGold 0", [] { SendDropGold(0); }, {}},
        {"BundleItem", [] { BundleItem(12, 0x00030004); }, {{9110, 12, 4, 3, 0, "1"}}},
        {"SeparateItem", [] { SeparateItem(40, 65535); }, {{9810, 40, 65535, 0, 0, ""}}},
        {"SeparateItem 65537", [] { SeparateItem(40, 65537); }, {}},
        {"SeparateItem -1", [] { SeparateItem(40, -1); }, {}},
        {"SendMerchantDlgSelect", [] { SendMerchantDlgSelect(300, "@buy"); }, {{1011, 300, 0, 0, 0, "@buy"}}},
        {"SendBuyItem", [&] { SendBuyItem(300, 70000, sword); }, {{1014, 300, 4464, 1, 0, sword}}},
        {"SendGetDetailItem", [&] { SendGetDetailItem(300, 0, sword); }, {{1015, 300, 0, 0, 0, sword}}},
        {"SendQueryPrice", [&] { SendQueryPrice(300, 0x12345678, sword); }, {{1012, 300, 0x5678, 0x1234, 0, sword}}},
        {"SendSellItem", [&] { SendSellItem(300, 8, sword); }, {{1013, 300, 8, 0, 0, sword}}},
        {"SendQueryRepairCost", [&] { SendQueryRepairCost(300, 8, sword); }, {{1024, 300, 8, 0, 0, sword}}},
        {"SendRepairItem", [&] { SendRepairItem(300, 8, sword); }, {{1023, 300, 8, 0, 0, sword}}},
        {"SendRepairItem -1", [&] { SendRepairItem(300, -1, sword); }, {}},
        {"SendRepairItem npc -1", [&] { SendRepairItem(-1, 8, sword); }, {}},
        {"SendUPItem", [&] { SendUPItem(300, 8, sword); }, {{9711, 300, 8, 0, 0, sword}}},
        {"SendUserStorageItem", [&] { SendUserStorageItem(300, 8, sword); }, {{1031, 300, 8, 0, 0, sword}}},
        {"SendUserTakeBackStorageItem", [&] { SendUserTakeBackStorageItem(300, 8, sword); },
         {{1032, 300, 8, 0, 0, sword}}},
        {"SendOpenShop", [] { SendOpenShop(2, 5); }, {{9000, 0, 2, 5, 0, ""}}},
        {"SendBuyShop", [] {
             // The name is taken from this global, not from an argument; the argument 3 becomes
             // the last number.
             g_ShopItemName = "Potion";
             SendBuyShop(3);
         }, {{9002, 0, 0, 0, 3, "Potion"}}},
        {"SendFHItemKeyChange", [] { SendFHItemKeyChange(4); }, {{9826, 4, 0, 0, 0, ""}}},
        {"SendFHItemKeyChange 0", [] { SendFHItemKeyChange(0); }, {}},
        {"SendRank", [] { SendRank(0, 6); }, {{3500, 0, 0, 6, 0, ""}}},
    });
    g_ShopItemName.clear();
    // One line each for 65537 and -1; the accepted 65535 adds none.
    EXPECT_EQ(logsContaining(logs_, "SeparateItem"), 2u);
}

// The rows share the keys of three skills and must run in this order, because SendMagicKeyChange
// also writes the new Key into g_MagicList and the next row builds on it. Fire starts with '1',
// ice takes it over, heal takes '2' and keeps it through a rebind, and ice gives its key up at the
// end.
TEST_F(GameRequests, SkillKeysStayUnique) {
    TClientMagic fire, ice, heal;
    fire.MagicId = 11;
    fire.Key = '1';
    ice.MagicId = 12;
    ice.Key = 0;
    heal.MagicId = 13;
    heal.Key = 0;
    // The list holds pointers to these locals, so it must be emptied before they go out of scope.
    g_MagicList = {&fire, &ice, &heal};
    check({
        // '1' belongs to fire: unbind it first, then bind ice.
        {"key held by another", [] { SendMagicKeyChange(12, '1'); }, {{1008, 11, 0, 0, 0, ""}, {1008, 12, '1', 0, 0, ""}}},
        // A key nobody holds: one request.
        {"free key", [] { SendMagicKeyChange(13, '2'); }, {{1008, 13, '2', 0, 0, ""}}},
        // A skill's own key: unbind, then bind again.
        {"own key", [] { SendMagicKeyChange(13, '2'); }, {{1008, 13, 0, 0, 0, ""}, {1008, 13, '2', 0, 0, ""}}},
        // Key 0 unbinds the skill alone, leaving unbound fire untouched.
        {"key 0", [] { SendMagicKeyChange(12, 0); }, {{1008, 12, 0, 0, 0, ""}}},
    });
    EXPECT_EQ(fire.Key, 0);
    EXPECT_EQ(ice.Key, 0);
    EXPECT_EQ(heal.Key, '2');
    g_MagicList.clear();
}

TEST_F(GameRequests, GroupsGuildsTradeAndChat) {
    TClientItem item;
    // Does not fit into 16 bits; the trade rows expect it whole in the first number, which is the
    // wider field.
    item.ItemId = 123456;
    const std::string name = Gbk("金创药");
    // The copy below adds no terminator, so the length has to be set along with the bytes.
    item.s.NameLen = static_cast<uint8_t>(name.size());
    std::memcpy(item.s.Name, name.data(), name.size());
    // The last argument of SendHambuy picks the form of the request. 4 sends the third argument
    // and both halves of the second, so 0x20001 becomes 1 and 2; 6 and 7 send nothing but the
    // type; 8 sends the second argument and the name and accepts a negative third one; 5 is
    // refused. Sendchakanxinxi passes 2000 and 3000 on, but turns 7 into the fixed numbers 1000 to
    // 1003.
    check({
        {"SendCreateGroup", [] { SendCreateGroup("Bob"); }, {{1020, 0, 0, 0, 0, "Bob"}}},
        {"SendCreateGroup empty", [] { SendCreateGroup(""); }, {}},
        {"SendAddGroupMember", [] { SendAddGroupMember("Bob"); }, {{1021, 0, 0, 0, 0, "Bob"}}},
        {"SendDelGroupMember", [] { SendDelGroupMember("Bob"); }, {{1022, 0, 0, 0, 0, "Bob"}}},
        {"SendDelGroupMember empty", [] { SendDelGroupMember(""); }, {}},
        {"SendGroupMode", [] { SendGroupMode(3); }, {{1019, 0, 3, 0, 0, ""}}},
        {"SendGroupMode 4", [] { SendGroupMode(4); }, {}},
        {"Sendchakanxinxi 2000", [] { Sendchakanxinxi("Bob", 2000); }, {{1020, 2000, 0, 0, 0, "Bob"}}},
        {"Sendchakanxinxi 3000", [] { Sendchakanxinxi("Bob", 3000); }, {{1020, 3000, 0, 0, 0, "Bob"}}},
        {"Sendchakanxinxi other", [] { Sendchakanxinxi("Bob", 7); }, {{1020, 1000, 1001, 1002, 1003, "Bob"}}},
        {"Sendchakanxinxi empty", [] { Sendchakanxinxi("", 2000); }, {}},
        {"OpenGuildDLG", [] { OpenGuildDLG(); }, {{1035, 0, 0, 0, 0, ""}}},
        {"SendGuildMemberList", [] { SendGuildMemberList(); }, {{1037, 0, 0, 0, 0, ""}}},
        {"SendGuildAddMem", [] { SendGuildAddMem("Ann"); }, {{1038, 0, 0, 0, 0, "Ann"}}},
        {"SendGuildAddMem empty", [] { SendGuildAddMem(""); }, {}},
        {"SendGuildDelMem", [] { SendGuildDelMem("Bo"); }, {{1039, 0, 0, 0, 0, "Bo"}}},
        {"SendGuildDelMem empty", [] { SendGuildDelMem(""); }, {}},
        {"SendModifyGuildBulletin", [] { SendModifyGuildBulletin("Hi"); }, {{1040, 0, 0, 0, 0, "Hi"}}},
        {"SendModifyGuildBulletin empty", [] { SendModifyGuildBulletin(""); }, {}},
        {"SendGuildUpdateGrade", [] { SendGuildUpdateGrade("G"); }, {{1041, 0, 0, 0, 0, "G"}}},
        {"SendGuildUpdateGrade empty", [] { SendGuildUpdateGrade(""); }, {}},
        {"SendDealTry", [] { SendDealTry(); }, {{1025, 0, 0, 0, 0, ""}}},
        {"SendAddDealItem", [&] { SendAddDealItem(&item); }, {{1026, 123456, 0, 0, 0, name}}},
        {"SendAddDealItem null", [] { SendAddDealItem(nullptr); }, {}},
        {"SendDelDealItem", [&] { SendDelDealItem(&item); }, {{1027, 123456, 0, 0, 0, name}}},
        {"SendDealChangeGold", [] { SendDealChangeGold(10); }, {{1029, 10, 0, 0, 0, ""}}},
        {"SendDealChangeGold 0", [] { SendDealChangeGold(0); }, {}},
        {"SendCancelDeal", [] { SendCancelDeal(); }, {{1028, 0, 0, 0, 0, ""}}},
        {"SendDealEnd", [] { SendDealEnd(); }, {{1030, 0, 0, 0, 0, ""}}},
        {"SendExitMyShop", [] { SendExitMyShop(5); }, {{9053, 0, 0, 0, 0, ""}}},
        {"SendHamshopbuy", [] { SendHamshopbuy(0x10002, 7, 99); }, {{9057, 7, 2, 1, 0, ""}}},
        {"SendHamshopbuy -a", [] { SendHamshopbuy(-1, 7, 0); }, {}},
        {"SendHamshopbuy -b", [] { SendHamshopbuy(1, -7, 0); }, {}},
        {"SendChackmyshopon", [] { SendChackmyshopon("Item", 12); }, {{9063, 12, 0, 0, 0, "Item"}}},
        {"SendChackmy", [] { SendChackmy(1, 2, 0x30004); }, {{9066, 1, 4, 3, 2, ""}}},
        {"SendHambuy 4", [] { SendHambuy("x", 0x20001, 9, 4); }, {{9070, 9, 1, 2, 4, ""}}},
        {"SendHambuy 4 -b", [] { SendHambuy("x", 1, -9, 4); }, {}},
        {"SendHambuy 6", [] { SendHambuy("x", 1, 2, 6); }, {{9070, 0, 0, 0, 6, ""}}},
        {"SendHambuy 7", [] { SendHambuy("x", 1, 2, 7); }, {{9070, 0, 0, 0, 7, ""}}},
        {"SendHambuy 8", [] { SendHambuy("Ann", 5, -2, 8); }, {{9070, 5, 0, 0, 8, "Ann"}}},
        {"SendHambuy 5", [] { SendHambuy("Ann", 5, 2, 5); }, {}},
        {"SendWatchHaShop", [] { SendWatchHaShop(1, 2, 3); }, {{9055, 1, 2, 3, 0, ""}}},
        {"SendChackmyshopons", [] { SendChackmyshopons("Ann", 1, 2, 0x40005); }, {{9066, 1, 2, 5, 4, "Ann"}}},
        {"SendCallHeroClick", [] { SendCallHeroClick(); }, {{5000, 0, 0, 0, 0, ""}}},
        {"SendSay", [&] { SendSay(name + "!"); }, {{3030, 0, 0, 0, 0, name + "!"}}},
        {"SendGetSayItem", [] {
             // The first link to 3 ends in 1. The next row asks for 3 again without setting this
             // global and expects 0, so it relies on what this row leaves behind.
             g_nitemidx = 5;
             SendGetSayItem(0x10000, 3);
         }, {{50000, 3, 0, 1, 1, ""}}},
        {"SendGetSayItem again", [] { SendGetSayItem(1, 3); }, {{50000, 3, 1, 0, 0, ""}}},
        {"SendGetSayItem -a", [] {
             // Back to 5, so that the check after the table can tell whether the refused call
             // changed it.
             g_nitemidx = 5;
             SendGetSayItem(-1, 3);
         }, {}},
        {"SendPassword", [] { SendPassword("pw"); }, {{1105, 0, 1, 0, 0, "pw"}}},
    });
    EXPECT_EQ(g_nitemidx, 5) << "a refused item link leaves the remembered item";
    g_nitemidx = 0;
}

// The texts of these requests are not encoded, so a framing character in one would reach the wire
// as it is; such a text is dropped with a log line. Three of the ten calls below get through.
TEST_F(GameRequests, RawTextsGoOutAsTheyStandUnlessTheyWouldBreakTheFrame) {
    ScriptedServer server(false);
    server.accept().expect("show").expect("ad").expect("end");
    server.run();
    ASSERT_TRUE(connectTo(server));
    SendShowClick("Ann", 0, 2);
    SendShowClick("Ann", 0, 4);          // type outside 1..3
    SendShowClick("A#n", 0, 1);          // framing characters are refused
    SendShowClick("A!n", 0, 1);
    // The explicit length keeps the NUL inside; a plain literal would end there and pass as "A".
    SendShowClick(std::string("A\0n", 3), 0, 1);
    SendAdMyShopClick("Sale", "", 0, 9055);
    SendAdMyShopClick("S*le", "", 0, 9055);
    SendAdMyShopClick("Sale", "", 0, 9054); // wrong check
    SendAdMyShopClick("", "", 0, 9055);
    // An accepted request closes the series. Frames arrive in the order of the calls, so a refused
    // text that went out after all would take the place of one of the three expected frames.
    SendWantMiniMap();
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    for (const std::string& f : server.failures()) ADD_FAILURE() << f;
    const auto frames = server.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].header().MsgCode, 9068);
    EXPECT_EQ(frames[0].header().P3, 2);
    // The encoded header fills the first 22 characters; what follows is compared without decoding.
    EXPECT_EQ(frames[0].payload.substr(22), "Ann");
    EXPECT_EQ(frames[1].header().MsgCode, 9055);
    EXPECT_EQ(frames[1].header().P3, 888);
    EXPECT_EQ(frames[1].payload.substr(22), "Sale");
    EXPECT_EQ(frames[2].header().MsgCode, 1033);
    // These are A#n, A!n, the text with the NUL and S*le. The wrong type, the wrong check and the
    // empty text log no such line.
    EXPECT_EQ(logsContaining(logs_, "framing character"), 4u);
}

TEST_F(GameRequests, StallRecordTravelsWhole) {
    TSendSell record;
    const std::string title(45, 'T');
    record.TitleLen = 40;
    std::memcpy(record.Title, title.data(), 40);
    record.Items[0] = {1001, 500, 1};
    record.Items[1] = {1002, 70, 0};
    ScriptedServer server;
    server.accept().expect("SendAdmyshop");
    server.run();
    ASSERT_TRUE(connectTo(server));
    // 0x10001 is split into its low and high halves, 1 for P1 and 1 for P2.
    SendAdmyshop(record, 2, 0x10001);
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    ASSERT_EQ(server.frames().size(), 1u);
    const CapturedFrame f = server.frames()[0];
    const TDefaultMessage h = f.header();
    EXPECT_EQ(h.MsgCode, 9050);
    EXPECT_EQ(h.Object, 2);
    EXPECT_EQ(h.P1, 1);
    EXPECT_EQ(h.P2, 1);
    EXPECT_EQ(h.Extra, kCert);
    // The codec puts six bits into a character: 131 * 8 / 6 = 174.7, so 175 characters follow the
    // 22 of the header.
    ASSERT_EQ(f.payload.size(), 22u + 175u); // 131 bytes in the codec
    TSendSell got;
    ODClient::DecodeBuffer(f.payload.c_str() + 22, &got, sizeof got);
    // Compares the whole record byte by byte, so the items left unset must come across unchanged
    // too.
    EXPECT_EQ(0, std::memcmp(&got, &record, sizeof record));
    // Pins the layout of the record: padding before or inside the first item would move the second
    // one away from offset 50 and change what goes over the wire.
    EXPECT_EQ(reinterpret_cast<const char*>(&got.Items[1]) - reinterpret_cast<const char*>(&got), 50);
}

// Opens the prompt three times over one connection: cancel with a text, OK without one, and OK
// with "pw". The test fills g_strCallBackInput and calls the callback itself instead of pressing a
// button. Opening masks the field and lowers its limit to 7, and the callback undoes both.
TEST_F(GameRequests, ChatPasswordPromptAnswersOnlyWithAText) {
    auto hud = engine::Layer::create();
    scene()->addChild(hud.get());
    testsupport::useClientSearchPaths(dataDir_);
    PromptManager* p = PromptManager::GetInstance();
    p->Init(hud.get());

    ScriptedServer server;
    server.accept().expect("SendPassword").expect("end");
    server.run();
    ASSERT_TRUE(connectTo(server));

    SetInputStatus();
    EXPECT_TRUE(g_boPasswordChat);
    EXPECT_TRUE(p->IsPresence());
    EXPECT_EQ(p->GetKind(), PROMPT_INPUT_OK);
    EXPECT_EQ(p->GetInputTips()->getString(), "请输入密码:");
    engine::ui::TextField* field = p->GetTextField();
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getMaxLength(), 7);
    field->setString("secret123");
    EXPECT_EQ(field->getString(), "secret1") << "at most 7 characters";
    // A text is present here, so it is the cancel button alone that keeps the request from going
    // out.
    g_strCallBackInput = "secret1";
    SetInputStatusCallBack(PROMPT_BTN_CANCEL); // cancel sends nothing
    EXPECT_FALSE(field->isPasswordEnabled());
    EXPECT_EQ(field->getString(), "");
    EXPECT_FALSE(g_boPasswordChat);
    EXPECT_TRUE(g_strCallBackInput.empty());

    SetInputStatus();
    g_strCallBackInput.clear();
    SetInputStatusCallBack(PROMPT_BTN_OK); // OK with nothing typed sends nothing
    SetInputStatus();
    g_strCallBackInput = "pw";
    SetInputStatusCallBack(PROMPT_BTN_OK);
    // Sent after all three prompts, so a password request from the first two would show up ahead
    // of it in the frames.
    SendWantMiniMap();
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    const auto frames = server.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].header().MsgCode, 1105);
    EXPECT_EQ(frames[0].text(22), "pw");
    EXPECT_EQ(field->getMaxLength(), 40) << "the field's own limit is back";
    // The prompt manager outlives hud, so the prompt is closed while its layer still exists.
    p->Close();
}

} // namespace
