/*
 * Builds and runs the character-selection screen from a layout file. InitUI finds the widgets and
 * ties the buttons to the Click methods, which send requests or change what is shown. Server
 * replies come in through ResetChrSelUI, AddChr, ShowRole and HighlightShow, normally in that
 * order, since ShowRole builds its figure from the job and sex that AddChr stored. Slots count
 * from 0 in the code, while button names and EffectShow count from 1. Texts are UTF-8 on screen
 * and GBK towards the server, so they are converted at that border.
 */
#include "frontend/ChrSelScene.h"

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/LayoutLoader.h"
#include "images/HttpReq.h"
#include "messages/MsgProcessManager.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"
#include "hud/MainUILayer.h"
#include "scene/BatchLable.h"
#include "scene/GameScene.h"
#include "scene/TMap.h"

bool g_boAppLogout = false;

namespace {

const char* const kLayout = "CrateRole.csb";
const char* const kEffectLayout = "EffectChose.csb";
const char* const kMusic = "main_theme.mp3";
const char* const kNoCharacter = "请先创建角色!";
const char* const kSlotsFull = "您的账号角色已满!";
const char* const kBadName = "角色名不能包含“/”或控制字符！";
// Counted in UTF-8 bytes, not characters: two Chinese characters take 6 bytes and pass, one takes
// 3 and fails, and four ASCII letters fail too.
constexpr size_t kMinNameBytes = 5;
constexpr int kNameChars = 10;

std::string utf8(const std::string& gbk) { return CharsetConvert::a2u(gbk.c_str()); }

} // namespace

std::string ChrJobName(int job) {
    switch (job) {
    case 0: return "战士";
    case 1: return "法师";
    case 2: return "道士";
    case 3: return "刺客";
    default: return "";
    }
}

// Job 1 with sex 0 gives "fashi_nan.csb"; a sex other than 0 counts as "nv". Job 3 has a name in
// ChrJobName but no layout here, so MakeModel returns null for it.
std::string ChrModelLayout(int job, int sex) {
    static const char* const kJobs[] = {"zhanshi", "fashi", "daoshi"};
    if (job < 0 || job > 2) return "";
    return std::string(kJobs[job]) + "_" + (sex == 0 ? "nan" : "nv") + ".csb";
}

ChrSelScene::ChrSelScene() {
    setName("ChrSelScene");
    // A virtual call inside a constructor runs this class's own init, so an override in a derived
    // class would not be reached from here.
    init();
}

ChrSelScene::~ChrSelScene() = default;

bool ChrSelScene::init() {
    m_pUiLayer = engine::Layer::create();
    addChild(m_pUiLayer.get());
    InitUI();
    return true;
}

void ChrSelScene::InitUI() {
    using namespace engine::ui;
    using frontend::Find;
    using frontend::OnClick;
    // m_pRoot holds the tree that the raw widget pointers below point into. When the layout fails
    // to load, those pointers stay null, which is why the other methods test them before use.
    m_pRoot = frontend::LoadLayout(m_pUiLayer.get(), kLayout);
    if (!m_pRoot) return;
    engine::Node* root = m_pRoot.get();

    m_pBackGround = Find<Widget>(root, "BackGround", kLayout);
    OnClick(Find<Button>(m_pBackGround, "Chose01", kLayout), [this](Widget* w) { ClickChoseRole(w); });
    OnClick(Find<Button>(m_pBackGround, "Chose02", kLayout), [this](Widget* w) { ClickChoseRole(w); });
    OnClick(Find<Button>(m_pBackGround, "Enter_Btn", kLayout), [this](Widget* w) { ClickEnterGame(w); });
    OnClick(Find<Button>(m_pBackGround, "CrateRole_Btn", kLayout), [this](Widget* w) { ClickCreateRole(w); });
    OnClick(Find<Button>(m_pBackGround, "DeleteRole_Btn", kLayout), [this](Widget* w) { ClickDeleteRole(w); });
    OnClick(Find<Button>(m_pBackGround, "BackRole_Btn", kLayout), [this](Widget* w) { ClickRestoreRole(w); });
    OnClick(Find<Button>(m_pBackGround, "Retorn_Btn", kLayout), [this](Widget* w) { BackLogon(w); });
    m_pServerName = Find<Text>(m_pBackGround, "SeverName", kLayout);
    static const char* const kSlotTexts[kSlots][3] = {{"Name1", "Level1", "Job1"}, {"Name2", "Level2", "Job2"}};
    for (int s = 0; s < kSlots; ++s) {
        m_Slots[s].name = Find<Text>(m_pBackGround, kSlotTexts[s][0], kLayout);
        m_Slots[s].level = Find<Text>(m_pBackGround, kSlotTexts[s][1], kLayout);
        m_Slots[s].jobName = Find<Text>(m_pBackGround, kSlotTexts[s][2], kLayout);
        // Clears whatever sample text the layout carries, so a slot stays blank until AddChr fills
        // it.
        for (Text* t : {m_Slots[s].name, m_Slots[s].level, m_Slots[s].jobName})
            if (t) t->setString("");
    }

    m_pNoticePanel = Find<Widget>(root, "Notice_BG", kLayout);
    m_pNoticeText = Find<Text>(m_pNoticePanel, "Notice", kLayout);
    OnClick(Find<Button>(m_pNoticePanel, "Btn_sure", kLayout), [this](Widget* w) { ClickConfirmEnter(w); });

    m_pCreatePanel = Find<Widget>(root, "CrateRole", kLayout);
    static const char* const kJobBoxes[] = {"Btn_zhanshi", "Btn_fashi", "Btn_daoshi"};
    for (int i = 0; i < 3; ++i) {
        m_pJobBoxes[i] = Find<CheckBox>(m_pCreatePanel, kJobBoxes[i], kLayout);
        if (!m_pJobBoxes[i]) continue;
        // Tags are the index plus one and ClickJobBtn subtracts the one again: the "Btn_fashi" box
        // has index 1 and tag 2, which gives job 1. The order of kJobBoxes must therefore match
        // the job numbers used by ChrModelLayout. The sex boxes work the same way, with 0 for
        // "Btn_nan" and 1 for "Btn_nv".
        m_pJobBoxes[i]->setTag(i + 1);
        m_pJobBoxes[i]->addEventListener([this, i](engine::Ref*, CheckBox::EventType) { ClickJobBtn(m_pJobBoxes[i]); });
    }
    static const char* const kSexBoxes[] = {"Btn_nan", "Btn_nv"};
    for (int i = 0; i < 2; ++i) {
        m_pSexBoxes[i] = Find<CheckBox>(m_pCreatePanel, kSexBoxes[i], kLayout);
        if (!m_pSexBoxes[i]) continue;
        m_pSexBoxes[i]->setTag(i + 1);
        m_pSexBoxes[i]->addEventListener([this, i](engine::Ref*, CheckBox::EventType) { ClickSexBtn(m_pSexBoxes[i]); });
    }
    m_pNameField = Find<TextField>(m_pCreatePanel, "Name", kLayout);
    frontend::SetupField(m_pNameField, kNameChars);
    OnClick(Find<Button>(m_pCreatePanel, "Btn_back_0", kLayout), [this](Widget* w) { ClickTiShiXXBtn(w); });
    OnClick(Find<Button>(m_pCreatePanel, "Btn_Setup", kLayout), [this](Widget* w) { ClickSetupBtn(w); });
    OnClick(Find<Button>(m_pCreatePanel, "Btn_back", kLayout), [this](Widget* w) { ClickCloseCreateRoleUI(w); });

    m_Prompt.Bind(root, kLayout);
    OnClick(m_Prompt.okButton, [this](Widget* w) { ClickTiShiOKBtn(w); });
    OnClick(m_Prompt.cancelButton, [this](Widget* w) { ClickTiShiCancelBtn(w); });
    OnClick(m_Prompt.confirmButton, [this](Widget* w) { ClickTiShiDetermineBtn(w); });

    m_pEffect = LayoutLoader::createNode(kEffectLayout);
    if (m_pEffect && m_pBackGround) {
        m_pEffect->setVisible(false);
        // The high z order draws the effect over the slot figures, which are added to the same
        // parent later without a z order of their own.
        m_pBackGround->addChild(m_pEffect.get(), 999);
        EnsureEffectTimeline();
    }

    frontend::SetVisible(m_pNoticePanel, false);
    frontend::SetVisible(m_pCreatePanel, false);
    m_Prompt.Hide();
    // 640 is the middle of the 1280 wide layout, so the horizontal centring on the real screen is
    // left to the scene offset set below.
    for (Widget* p : {m_Prompt.panel, m_pNoticePanel})
        if (p) p->setPosition(640, float(HIGHTASYS / 2));
    // Centres the 1280 wide layout: a WIDTHASYS of 1480 moves the scene right by 100, and a width
    // below 1280 gives a negative offset that cuts both sides equally.
    setPosition(float((WIDTHASYS - 1280) / 2), 0);
}

// May be called repeatedly: it does nothing while a timeline exists. onExit drops the timeline, so
// the effect needs a new one when the layer is entered again.
void ChrSelScene::EnsureEffectTimeline() {
    if (m_pEffectTimeline || !m_pEffect) return;
    m_pEffectTimeline = engine::ui::LayoutLoader::createTimeline(kEffectLayout);
    m_pEffect->runAction(m_pEffectTimeline.get());
}

void ChrSelScene::onEnter() {
    WidgetLayer::onEnter();
    SoundManager::GetInstance()->MyPlaySound(kMusic);
    if (m_pBackGround) m_pBackGround->setColor(engine::Color3B::WHITE);
    if (g_boAppLogout) {
        EnsureEffectTimeline();
        // The reconnect after a logout waits 0.3 seconds instead of running inside onEnter. The
        // flag test in CreateRoleSuccess turns any further tick into a no-op.
        schedule([this](float dt) { CreateRoleSuccess(dt); }, 0.3f, "CreateRoleSuccess");
    }
}

void ChrSelScene::onExit() {
    // Actions stop before the reference is dropped, so the node no longer runs a timeline this
    // class has given up. EnsureEffectTimeline takes the null pointer as its sign to create
    // another.
    if (m_pEffect && m_pEffectTimeline) m_pEffect->stopAllActions();
    m_pEffectTimeline.reset();
    SoundManager::GetInstance()->MyStopSound();
    WidgetLayer::onExit();
}


void ChrSelScene::CreateRoleSuccess(float /*dt*/) {
    if (!g_boAppLogout) return;
    // Cleared before connecting, so a failed attempt is not repeated by a later tick; the player
    // gets the prompt instead.
    g_boAppLogout = false;
    ODClient* client = ODClient::GetInstance();
    // The old connection is closed first, then the address of the character server is used. The
    // character list is asked for only after listen, and its reply fills the slots.
    client->disConnect();
    if (!client->connect(g_sSelChrAddr.c_str(), static_cast<unsigned short>(g_nSelChrPort))) {
        // The slots of the last list are gone with the server; the prompt's
        // confirm leads back to the login layer and its server list.
        engine::log("character layer: cannot connect to the character server again after the logout");
        ResetChrSelUI();
        ShowTiShiUI(frontend::kConnectFailedText, kPromptBackToLogin);
        return;
    }
    client->listen();
    SendQueryChr(g_sAccount);
}

// ---- slots

engine::Vec2 ChrSelScene::SlotPlace(int slot) { return slot == 0 ? engine::Vec2{410, 450} : engine::Vec2{810, 450}; }

engine::RefPtr<engine::Node> ChrSelScene::MakeModel(int job, int sex, engine::RefPtr<engine::ui::Timeline>& timeline) {
    // Reset first, so that on the early returns the caller is not left with the timeline of an
    // earlier figure.
    timeline.reset();
    const std::string layout = ChrModelLayout(job, sex);
    if (layout.empty()) return nullptr;
    engine::RefPtr<engine::Node> model = engine::ui::LayoutLoader::createNode(layout);
    // A layout that loads without children counts as a failure, so callers test only for null.
    if (!model || model->getChildrenCount() == 0) return nullptr;
    timeline = engine::ui::LayoutLoader::createTimeline(layout);
    if (engine::Node* animation = model->getChildByName("animation")) {
        animation->runAction(timeline.get());
        // Paused on frame 0: the caller decides whether the figure moves. HighlightShow starts the
        // chosen one and ShowCreateImage starts the preview.
        timeline->gotoFrameAndPause(0);
    }
    return model;
}

// A figure holds two alternative looks as children, "shihua" and "animation". Exactly one is meant
// to be visible, so both are switched together.
void ChrSelScene::ShowStone(engine::Node* model, bool stone) {
    if (!model) return;
    frontend::SetVisible(model->getChildByName("shihua"), stone);
    frontend::SetVisible(model->getChildByName("animation"), !stone);
}

void ChrSelScene::ResetChrSelUI() {
    for (Slot& s : m_Slots) {
        for (engine::ui::Text* t : {s.name, s.level, s.jobName})
            if (t) t->setString("");
        s.job = s.sex = 0;
        if (s.model) {
            s.model->setVisible(false);
            // Dropping the reference alone would not take the figure off the screen, because the
            // background still holds it as a child.
            s.model->removeFromParent();
        }
        s.model.reset();
        s.timeline.reset();
    }
}

void ChrSelScene::AddChr(int slot, const std::string& name, const std::string& level, const std::string& sex,
                         const std::string& job) {
    // A slot other than 1 lands in slot 0, so the index is always within the array. Only texts and
    // numbers are stored here; the figure appears with ShowRole.
    Slot& s = m_Slots[slot == 1 ? 1 : 0];
    s.job = LeadingInt(job);
    s.sex = LeadingInt(sex);
    if (s.name) s.name->setString(utf8(name));
    if (s.level) s.level->setString(utf8(level));
    if (s.jobName) s.jobName->setString(ChrJobName(s.job));
}

void ChrSelScene::ShowRole(int slot) {
    if (!Valid(slot) || !m_pBackGround) return;
    Slot& s = m_Slots[slot];
    s.model = MakeModel(s.job, s.sex, s.timeline);
    if (!s.model) return;
    s.model->setPosition(SlotPlace(slot));
    s.model->setVisible(true);
    // A new figure starts as stone; HighlightShow later brings the selected one to life.
    ShowStone(s.model.get(), true);
    m_pBackGround->addChild(s.model.get());
}

// Stores the selection, then lets one figure move and turns the other to stone with its timeline
// paused. When slot 0 is asked for but has no figure, slot 1 is animated instead.
void ChrSelScene::HighlightShow(int slot) {
    m_nSelected = slot;
    int animated = slot;
    if (animated == 0 && !m_Slots[0].model) animated = 1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_Slots[i];
        if (!s.model) continue;
        const bool highlighted = i == animated;
        ShowStone(s.model.get(), !highlighted);
        if (!s.timeline) continue;
        if (highlighted) s.timeline->gotoFrameAndPlay(0, true);
        else s.timeline->pause();
    }
}

void ChrSelScene::ShowTiShiUI(const std::string& utf8Text, int kind) {
    // A refusal after "enter" leaves the player here: undo the darkening of entering.
    if (m_pBackGround) {
        // The tint started by ClickEnterGame runs for a second. Without stopping it, it would go
        // on darkening the background after the colour is set back to white.
        m_pBackGround->stopAllActions();
        m_pBackGround->setColor(engine::Color3B::WHITE);
    }
    m_Prompt.Show(utf8Text, false, false, true);
    // The kind is kept only in the button's tag, where ClickTiShiDetermineBtn reads it after the
    // click. Kind 0 just closes the prompt.
    if (m_Prompt.confirmButton) m_Prompt.confirmButton->setTag(kind);
}

int ChrSelScene::GetPromptKind() const { return m_Prompt.confirmButton ? m_Prompt.confirmButton->getTag() : 0; }

void ChrSelScene::ShowNotice(const std::string& utf8Text) {
    if (m_pNoticeText) m_pNoticeText->setString(utf8Text);
    frontend::SetVisible(m_pNoticePanel, true);
}

void ChrSelScene::SetServerName(const std::string& utf8Text) {
    if (m_pServerName) m_pServerName->setString(utf8Text);
}

// ---- buttons

bool ChrSelScene::Check() {
    // Not a pure test: with no character it also puts up the prompt. Callers run it before looking
    // at m_bButtonsActive, so the prompt appears even while the buttons are inactive.
    if (g_nHaveRole != 0) return true;
    ShowTiShiUI(kNoCharacter, 0);
    return false;
}

void ChrSelScene::ClickChoseRole(engine::ui::Widget* button) {
    if (!button || !Check() || !m_bButtonsActive) return;
    const std::string& name = button->getName();
    if (name.size() < 7) return;
    // The seventh character of the button's name is the slot number: "Chose02" gives 2, which is
    // slot 1. Numbers beyond the characters the account has are ignored, and so is the slot
    // already selected, which would otherwise restart its animation.
    const int number = name[6] - '0';
    if (number < 1 || number > kSlots || g_nHaveRole < number || number == m_nSelected + 1) return;
    if (g_boAppLogout) {
        // What the previous game left behind.
        xmlManager::GetInstance()->ClearButton();
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
            if (game->m_pMainUILayer) game->m_pMainUILayer->ClearListNode();
            if (TMap* map = game->GetMap()) map->ClearMapData();
            if (engine::Layer* effects = game->GetEffectLayer()) effects->removeAllChildren();
        }
        BatchLable* texts = BatchLable::GetInstance();
        texts->removeAllChildren();
        texts->ClearAllSubLable();
    }
    EffectShow(number);
}

void ChrSelScene::EffectShow(int number) {
    if (m_pRoot) m_pRoot->stopAllActions();
    if (m_pEffect) {
        m_pEffect->setPosition(number == 1 ? engine::Vec2{420, 450} : engine::Vec2{830, 450});
        m_pEffect->setVisible(true);
        EnsureEffectTimeline();
        // Played once from the first frame, unlike the figures, which loop.
        if (m_pEffectTimeline) m_pEffectTimeline->gotoFrameAndPlay(0, false);
    }
    // From here on the slot index is used: number 2 selects slot 1.
    HighlightShow(number - 1);
}

void ChrSelScene::ClickEnterGame(engine::ui::Widget* /*button*/) {
    if (!Check() || !m_bButtonsActive) return;
    const Slot& s = m_Slots[Valid(m_nSelected) ? m_nSelected : 0];
    // The name is read back from the slot's text and converted from UTF-8 to GBK, undoing the
    // conversion in AddChr. An invalid selection falls back to slot 0.
    g_sRoleName = CharsetConvert::u2a(s.name ? s.name->getString().c_str() : "");
    SendSelectChr(g_sAccount, g_sRoleName);
    engine::log("SendSelectChr%s", g_sRoleName.c_str());
    // Darkens the background while the answer is awaited; ShowTiShiUI undoes it if a refusal
    // arrives.
    if (m_pBackGround) m_pBackGround->runAction(engine::TintTo::create(1.0f, {0, 0, 0}).get());
}

void ChrSelScene::ClickCreateRole(engine::ui::Widget* /*button*/) {
    if (!m_bButtonsActive || frontend::IsVisible(m_pCreatePanel)) return;
    if (m_Slots[0].model && m_Slots[1].model) {
        ShowTiShiUI(kSlotsFull, 0);
        return;
    }
    // The first slot without a figure is used. The panel goes to the opposite side so it does not
    // cover the preview: for slot 0 the figure stands at x 410 and the panel at 860, for slot 1
    // they are at 810 and 450.
    m_nCreateSlot = m_Slots[0].model ? 1 : 0;
    if (m_pCreatePanel) m_pCreatePanel->setPosition(m_nCreateSlot == 0 ? engine::Vec2{860, 450} : engine::Vec2{450, 450});
    // Opens with a random name already filled in. Job and sex keep the values of the last choice.
    ClickTiShiXXBtn(nullptr);
    frontend::SetVisible(m_pCreatePanel, true);
    ShowCreateImage();
}

void ChrSelScene::ClickDeleteRole(engine::ui::Widget* /*button*/) {}

void ChrSelScene::ClickRestoreRole(engine::ui::Widget* /*button*/) {}

void ChrSelScene::ClickTiShiXXBtn(engine::ui::Widget* /*button*/) {
    // An empty list would make the range below 0 to -1, so the field is left as it is.
    if (g_NameList.empty()) return;
    const int index = engine::randomInt(0, int(g_NameList.size()) - 1);
    frontend::SetFieldText(m_pNameField, utf8(g_NameList[size_t(index)]));
}

// Makes the boxes act as a radio group. The chosen box is set as well, so clicking it a second
// time leaves it selected.
void ChrSelScene::SelectOnly(engine::ui::CheckBox* const* group, int count, engine::ui::Widget* chosen) {
    for (int i = 0; i < count; ++i)
        if (group[i]) group[i]->setSelected(group[i] == chosen);
}

void ChrSelScene::ClickJobBtn(engine::ui::Widget* button) {
    if (!button) return;
    SelectOnly(m_pJobBoxes, 3, button);
    m_nCreateJob = button->getTag() - 1;
    ShowCreateImage();
}

void ChrSelScene::ClickSexBtn(engine::ui::Widget* button) {
    if (!button) return;
    SelectOnly(m_pSexBoxes, 2, button);
    m_nCreateSex = button->getTag() - 1;
    ShowCreateImage();
}

// Rebuilds the preview on opening and after each change of job or sex. The old figure must leave
// the background first, or the two would stand on top of each other.
void ChrSelScene::ShowCreateImage() {
    if (m_pPreview) {
        m_pPreview->setVisible(false);
        m_pPreview->removeFromParent();
        m_pPreview.reset();
    }
    m_pPreview = MakeModel(m_nCreateJob, m_nCreateSex, m_pPreviewTimeline);
    if (!m_pPreview || !m_pBackGround) return;
    if (m_pPreviewTimeline) m_pPreviewTimeline->gotoFrameAndPlay(0, true);
    m_pPreview->setPosition(SlotPlace(m_nCreateSlot));
    ShowStone(m_pPreview.get(), false);
    m_pPreview->setVisible(true);
    m_pBackGround->addChild(m_pPreview.get());
}

void ChrSelScene::ClickSetupBtn(engine::ui::Widget* /*button*/) {
    const std::string typed = frontend::FieldText(m_pNameField);
    // A name that is too short is ignored without a message and the panel stays open.
    if (typed.size() < kMinNameBytes) return;
    // The name travels between "/" separators.
    if (!frontend::IsSafeEntry(typed)) {
        ShowTiShiUI(kBadName, 0);
        return;
    }
    m_strNewName = CharsetConvert::u2a(typed.c_str());
    // A name that converts to nothing is not sent, but the panel still closes.
    if (!m_strNewName.empty())
        SendNewChr(g_sAccount, m_strNewName, "1", std::to_string(m_nCreateJob), std::to_string(m_nCreateSex));
    CloseCreatePanel();
}

void ChrSelScene::ClickCloseCreateRoleUI(engine::ui::Widget* /*button*/) { CloseCreatePanel(); }

// Shared by the close button and a submitted name. It removes the preview and puts the existing
// figures back in their places; a new character's figure comes only through ShowRole.
void ChrSelScene::CloseCreatePanel() {
    if (m_pPreview) {
        m_pPreview->setVisible(false);
        m_pPreview->removeFromParent();
        m_pPreview.reset();
    }
    m_pPreviewTimeline.reset();
    for (int i = 0; i < kSlots; ++i)
        if (m_Slots[i].model) {
            m_Slots[i].model->setPosition(SlotPlace(i));
            m_Slots[i].model->setVisible(true);
        }
    frontend::SetVisible(m_pCreatePanel, false);
}

void ChrSelScene::ClickTiShiDetermineBtn(engine::ui::Widget* /*button*/) {
    m_Prompt.Hide();
    // The tag outlives Hide, so the kind can still be read here. It is set back to 0 after the
    // change to the login scene, so the same kind is not acted on again.
    if (GetPromptKind() == kPromptBackToLogin) {
        SceneManager::GetInstance()->changeSceneEx(SCENE_LOGIN, 0);
        ODClient::GetInstance()->clean();
        if (m_Prompt.confirmButton) m_Prompt.confirmButton->setTag(0);
    }
}

void ChrSelScene::ClickTiShiCancelBtn(engine::ui::Widget* /*button*/) {
    m_strDeleteName.clear();
    m_Prompt.Hide();
}

void ChrSelScene::ClickTiShiOKBtn(engine::ui::Widget* /*button*/) {
    m_Prompt.Hide();
    if (m_strDeleteName.empty()) return;
    SendDelChr(m_strDeleteName);
    m_strDeleteName.clear();
}

void ChrSelScene::ClickConfirmEnter(engine::ui::Widget* /*button*/) {
    // Tells the server that the notice was accepted, then takes down the panel that ShowNotice put
    // up.
    SendLoginNoticeOK();
    frontend::SetVisible(m_pNoticePanel, false);
}

void ChrSelScene::BackLogon(engine::ui::Widget* /*button*/) { SceneManager::GetInstance()->changeSceneEx(SCENE_LOGIN, 1); }
