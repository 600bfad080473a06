/*
 * Turns server messages about actors into queued actions and changed actor fields. Most handlers
 * decode a packed record from the body, then either queue the message on a known actor or forward
 * it to the game scene, which can create the actor. Names, health and death also change the actor
 * directly, and for the player's own actor they refresh the panels or load its settings. Messages
 * without a scene or a matching actor are mostly dropped quietly. The shared state is the scene,
 * g_MySelf and the other scene globals.
 */
#include "messages/ActorMessages.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "actors/ShowEffects.h"
#include "core/Saturate.h"
#include "core/SceneManager.h"
#include "core/ServerText.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Clock.h"
#include "messages/BodyRecords.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "hud/MainUITop.h"
#include "scene/AbilityFields.h"
#include "scene/AutoWalk.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/PathFind.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "windows/settings/SetUpUI.h"

// lines[0] is the name and is skipped here. NameLines is rebuilt from nothing, while GuildName
// changes only when a "#" line is present.
void ApplyNameLines(TActor* actor, const std::vector<std::string>& lines) {
    actor->NameLines.clear();
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() >= 2 && line[0] == '#') {
            // Drops the first and last characters: "#Wolves#" gives "Wolves", and "##" clears the
            // guild.
            actor->GuildName = line.size() == 2 ? std::string() : line.substr(1, line.size() - 2);
            continue;
        }
        if (!actor->NameLines.empty()) actor->NameLines += "\n";
        actor->NameLines += line;
    }
}

namespace {

#pragma pack(push, 1)
// The bodies of the struck, target, missile and rising messages.
struct TStruckRecord {
    int32_t Feature = 0, State = 0, FeatureEx = 0, Extra = 0, X = 0;
};
struct TTargetRecord {
    uint16_t X = 0, Y = 0;
    int32_t Id = 0;
};
struct TMissileRecord {
    int32_t X = 0, Y = 0, Unused = 0, Id = 0, Unused2 = 0;
};
struct TRisingRecord {
    int32_t Feature = 0, State = 0, FeatureEx = 0, EventId = 0, Unused = 0;
};
#pragma pack(pop)
// DecodeRecord fills these structs as raw bytes, so their layout must match the message exactly; a
// changed or padded field stops the build here.
static_assert(sizeof(TStruckRecord) == 20 && sizeof(TTargetRecord) == 8 &&
                  sizeof(TMissileRecord) == 20 && sizeof(TRisingRecord) == 20,
              "record sizes");

GameScene* game() {
    return SceneManager::GetInstance()->getGameLayer();
}

// Returns null without a game scene as well as for an unknown id, so callers need only one test.
TActor* findActor(int id) {
    GameScene* g = game();
    return g ? g->FindActor(id) : nullptr;
}

bool isOwn(int id) {
    return g_MySelf && g_MySelf->ObjectId == id;
}

// Goes through uint32_t so that a negative value is not sign-extended: -1 becomes 4294967295, not
// a 64-bit value with all bits set.
uint64_t word(int32_t v) {
    return static_cast<uint32_t>(v);
}

// queue(c): the message as an action of a known actor.
void queue(TActor* actor, const TDefaultMessage& m) {
    actor->SendMsg(m.MsgCode, m.P1, m.P2, m.P3, 0, 0, 0, "", 0);
}

// forward(c): to the receiver, which finds or creates the actor.
void forward(int code, const TDefaultMessage& m, const TActorRecord& r, int extra = 0) {
    if (GameScene* g = game()) g->SendMsg(code, m.Object, m.P1, m.P2, m.P3, r.Feature, r.State, r.FeatureEx, "", extra);
}

// A player's name text: lines at "\\"; the first is the name, a later line
// "#...#" the guild, any other an extra line.
void applyPlayerName(TActor* actor, const std::string& text) {
    // GBK-aware: a second byte 0x5C of a character does not cut.
    const std::vector<std::string> lines = SplitString(FitServerText(text, kNameBytes, "a name"), "\\", true);
    // Text without any line empties the name. With only one line the guild and the extra lines
    // stay as they were.
    actor->Name = lines.empty() ? std::string() : lines[0];
    if (lines.size() >= 2) ApplyNameLines(actor, lines);
}

// The colour is the second piece of "name/colour"; when it is missing the actor keeps the colour
// passed as fallback.
int nameColour(const std::vector<std::string>& pieces, int fallback) {
    return pieces.size() > 1 ? LeadingInt(pieces[1]) : fallback;
}

// A ground event of the struck message (hit marker 1, number 2).
void addEffectEvent(const TActor* actor, int type, int param) {
    MsgProcessManager* dispatch = MsgProcessManager::GetInstance();
    // The event lies on the cell where the actor stands now and does not move with it. Each event
    // takes a fresh id from the dispatcher's counter.
    EventMan.AddEnEvent(new TClEvent(dispatch->NextEventId++, actor->CellX, actor->CellY, type, param));
}

// An action aimed at a cell and an actor: queued, the aim kept on the actor.
template <class Record>
void queueAimed(const TDefaultMessage& m, const std::string& body) {
    // Record is TTargetRecord or TMissileRecord; the two differ in size and field widths, but both
    // supply X, Y and Id.
    Record r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    TActor* actor = findActor(m.Object);
    if (!actor) return;
    queue(actor, m);
    actor->TargetX = r.X;
    actor->TargetY = r.Y;
    actor->TargetId = r.Id;
}

} // namespace

void ClientGetActorAction(const TDefaultMessage& m, const std::string& body) {
    // Only 71 concerns the own actor too.
    if (m.MsgCode != 71 && isOwn(m.Object)) return;
    TActor* actor = findActor(m.Object);
    if (!actor) return;
    queue(actor, m);
    // Message 15 carries a body only in some cases; a body that is not empty asks for the dig
    // effect.
    if (m.MsgCode == 15 && !body.empty()) actor->DigEffectPending = 1;
}

void ClientGetActorRecord(const TDefaultMessage& m, const std::string& body) {
    // For these three codes the own actor is left alone; the other codes handled here are
    // forwarded for it as well.
    if ((m.MsgCode == 11 || m.MsgCode == 13 || m.MsgCode == 20110) && isOwn(m.Object)) return;
    TActorRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    forward(m.MsgCode, m, r);
}

void ClientGetActorRecordHP(const TDefaultMessage& m, const std::string& body) {
    TActorRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    // Forwarded as 27 whatever the incoming code, and before the lookup, because the receiver may
    // have to create the actor.
    forward(27, m, r);
    TActor* actor = findActor(m.Object);
    // The own actor's HP is not taken from this message.
    if (!actor || actor == g_MySelf) return;
    SetAbilityInt(actor->Ability, kAbilityHP, r.HP);
    SetAbilityInt(actor->Ability, kAbilityMaxHP, r.MaxHP);
}

// The refusal is handled first, then the server's record goes to the receiver as message 10 with
// the place and look that count.
void ClientGetActionRefused(const TDefaultMessage& m, const std::string& body) {
    TActorRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    ActionFailed();
    forward(10, m, r);
}

void ClientGetActorPlace(const TDefaultMessage& m, const std::string&) {
    if (GameScene* g = game()) g->SendMsg(21, m.Object, m.P1, m.P2, 0, 0, 0, 0, "", 0);
}

void ClientGetActorDisappear(const TDefaultMessage& m, const std::string&) {
    if (isOwn(m.Object)) return;
    if (GameScene* g = game()) g->SendMsg(29, m.Object, m.P1, m.P2, 0, 0, 0, 0, "", 0);
}

void ClientGetFeatureChanged(const TDefaultMessage& m, const std::string&) {
    // The feature arrives in two halves: P1 0x1234 and P2 0x0002 give 0x00021234. The unsigned
    // casts keep the shift out of the sign bit.
    const int feature = static_cast<int>(static_cast<uint32_t>(m.P1) | (static_cast<uint32_t>(m.P2) << 16));
    if (GameScene* g = game()) g->SendMsg(41, m.Object, 0, 0, 0, feature, m.P3, 0, "", 0);
}

void ClientGetSpell(const TDefaultMessage& m, const std::string& body) {
    // The magic number stands in the body as plain decimal text.
    UseMagicSpell(m.Object, m.P3, m.P1, m.P2, LeadingInt(body));
}

// The actor may be unknown until it rises, so it is created from the record when the lookup finds
// none.
void ClientGetActorRise(const TDefaultMessage& m, const std::string& body) {
    TRisingRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    GameScene* g = game();
    if (!g) return;
    TActor* actor = g->FindActor(m.Object);
    if (!actor) actor = g->NewActor(m.Object, m.P1, m.P2, m.P3, r.Feature, r.State, r.FeatureEx);
    if (!actor) return;
    // Set before message 20 is queued, so the id is already there when the actor comes to act on
    // it.
    actor->DigEventId = r.EventId;
    actor->SendMsg(20, m.P1, m.P2, m.P3, word(r.Feature), r.State, r.FeatureEx, "", 0);
}

void ClientGetActorTarget(const TDefaultMessage& m, const std::string& body) {
    queueAimed<TTargetRecord>(m, body);
}

void ClientGetActorMissile(const TDefaultMessage& m, const std::string& body) {
    queueAimed<TMissileRecord>(m, body);
}

void ClientGetActorName(const TDefaultMessage& m, const std::string& body) {
    // The body holds two separately encoded parts: the record in the first kActorRecordChars
    // characters, then the name text. A shorter body has no text and updates only the numbers.
    const std::string text =
        body.size() > kActorRecordChars ? ODClient::DecodeString(body.substr(kActorRecordChars)) : std::string();
    TActorRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    const bool nine = m.MsgCode == 9;
    // Only the codes other than 9 pass the level along as the extra value.
    forward(m.MsgCode, m, r, nine ? 0 : r.Level);
    TActor* actor = findActor(m.Object);
    if (!actor || (!nine && actor == g_MySelf)) return;
    if (nine) {
        SetAbilityInt(actor->Ability, kAbilityLevel, r.Level);
    } else {
        // For these codes a value below 1 means not given, so it must not overwrite what the actor
        // already has.
        if (r.Level >= 1) SetAbilityInt(actor->Ability, kAbilityLevel, r.Level);
        if (r.HP >= 1) SetAbilityInt(actor->Ability, kAbilityHP, r.HP);
        if (r.MaxHP >= 1) SetAbilityInt(actor->Ability, kAbilityMaxHP, r.MaxHP);
    }
    if (text.empty()) return;
    const std::vector<std::string> pieces = SplitString(text, "/", true);
    if (pieces.empty()) return;
    if (nine) {
        actor->Name = pieces[0];
        actor->NameColor = nameColour(pieces, actor->NameColor);
        return;
    }
    // The race decides how the text is read: race 0 may carry a guild and extra lines, 10 and 50
    // have a plain name, and the rest may carry a level.
    switch (actor->Race) {
    case 0:
        actor->NameColor = nameColour(pieces, actor->NameColor);
        applyPlayerName(actor, pieces[0]);
        break;
    case 10:
    case 50:
        actor->Name = pieces[0];
        actor->NameColor = nameColour(pieces, actor->NameColor);
        break;
    default: {
        // A monster's second line holds its level after three characters.
        if (pieces[0].find('v', 1) != std::string::npos) {
            // "Wolf\Lv.25" gives the name "Wolf" and, after dropping "Lv.", level 25. A second
            // line of three characters or fewer gives level 0. A name like "Raven" also comes here
            // for its "v", but has no second line and keeps its level.
            const std::vector<std::string> parts = SplitString(pieces[0], "\\", true);
            actor->Name = parts[0];
            if (parts.size() > 1)
                SetAbilityInt(actor->Ability, kAbilityLevel, parts[1].size() > 3 ? LeadingInt(parts[1].substr(3)) : 0);
        } else {
            actor->Name = pieces[0];
        }
        actor->NameColor = nameColour(pieces, actor->NameColor);
        break;
    }
    }
}

void ClientGetUserName(const TDefaultMessage& m, const std::string& body) {
    TActor* actor = findActor(m.Object);
    if (!actor) return;
    applyPlayerName(actor, ODClient::DecodeString(body));
    actor->NameColor = m.P1;
    if (actor != g_MySelf || actor->ConfigLoaded) return;
    // Makes the rest run once per own actor; later name messages change only the name and colour.
    actor->ConfigLoaded = 1;
    // The character's own settings files, named after it.
    xmlManager* xml = xmlManager::GetInstance();
    // Needs the name applied above. For "Bob" the files are Bobgoods.xml, Bob.xml and
    // Bobsetup.xml.
    const std::string name = BareCharacterName(actor->Name);
    xml->ReadGoodsConfig(name + "goods.xml");
    xml->ReadButtonConfig(name + ".xml");
    if (xml->ReadSetUpConfig(name + "setup.xml")) ApplyStoredSettings();
    // A new character starts with the quest list and no team or quests.
    if (MainUITop* top = CurrentTopPanel()) top->RefresClear(1);
    if (GameScene* g = game()) g->m_yaogan(g_Yaogan);
}

void ClientGetStruck(const TDefaultMessage& m, const std::string& body) {
    TActor* actor = findActor(m.Object);
    if (!actor) return;
    // The struck record and the health record are encoded separately with a slash between them.
    // Without the slash, or with nothing before it, the message is dropped.
    const size_t slash = body.find('/');
    if (slash == std::string::npos || slash == 0) return;
    TStruckRecord s;
    THealthRecord h;
    MsgProcessManager::DecodeRecord(body.substr(0, slash), &s, sizeof s, m.MsgCode);
    MsgProcessManager::DecodeRecord(body.substr(slash + 1), &h, sizeof h, m.MsgCode);
    const bool own = actor == g_MySelf;
    // The own action is not cancelled by a hit; only other actors are interrupted, and only when
    // they allow it.
    if (own) {
        if (actor->NameColor == 249) g_dwLatestStruckTick = engine::nowMs();
    } else if (actor->CanCancelAction()) {
        actor->CancelAction();
    }
    // Has to be read before the new HP is stored. A stored 0 is taken as not yet known, so full
    // health is assumed: 80 of 100 then shows a change of -20.
    const int old = AbilityInt(actor->Ability, kAbilityHP) != 0 ? AbilityInt(actor->Ability, kAbilityHP) : h.MaxHP;
    SetAbilityInt(actor->Ability, kAbilityHP, h.HP);
    SetAbilityInt(actor->Ability, kAbilityMaxHP, h.MaxHP);
    // A dead target must not stay in focus.
    if (h.HP == 0 && g_FocusCret == actor) g_FocusCret = nullptr;
    if (!own)
        actor->UpdateMsg(31, s.X, 0, static_cast<int>(static_cast<uint32_t>(m.P2) | static_cast<uint32_t>(m.P3) << 16),
                         word(s.Feature), s.State, s.FeatureEx, "", s.Extra);
    if (g_MySelf && std::abs(actor->CellX - g_MySelf->CellX) <= 11 && std::abs(actor->CellY - g_MySelf->CellY) <= 7) {
        if (m.Extra == 888) addEffectEvent(actor, 1, 0);
        // Subtracted in 64 bits and then limited, since the difference of two 32-bit values may
        // not fit in 32.
        const int32_t change = SaturateInt32(int64_t(h.HP) - old);
        if (g_boShowHPMPItem && change != 0) addEffectEvent(actor, 2, change);
    }
    actor->FeatureEx = s.FeatureEx;
    if (own)
        if (GameScene* g = game()) g->RefreshMainUI();
}

void ClientGetDeath(const TDefaultMessage& m, const std::string& body) {
    TActorRecord r;
    MsgProcessManager::DecodeRecord(body, &r, sizeof r, m.MsgCode);
    TActor* actor = findActor(m.Object);
    if (actor) {
        if (m.P1 == 111 && m.P2 == 111) {
            // P1 and P2 both 111 mark the actor dead at once, without queueing any action.
            actor->Dead = 1;
        } else if (g_MySelf && (std::abs(actor->CellX - g_MySelf->CellX) > g_ScaleW ||
                                std::abs(actor->CellY - g_MySelf->CellY) > g_ScaleH)) {
            forward(32, m, r);
        } else if (m.MsgCode == 34) {
            actor->SendMsg(34, m.P1, m.P2, m.P3, word(r.Feature), r.State, r.FeatureEx, "", 0);
        }
    } else if (m.MsgCode == 32) {
        forward(32, m, r);
    }
    // Everything below is for the own death and runs even when no actor was found above.
    if (!isOwn(m.Object)) return;
    // The own death ends the team list, the automatic battle and walk.
    if (MainUITop* top = CurrentTopPanel()) top->RefresClear(0);
    GameScene* g = game();
    if (g && g->m_pMainUILayer)
        if (MainUIExpProgress* bottom = g->m_pMainUILayer->GetBottomPanel()) bottom->StopAutoBattle();
    if (g_boAutoWalk) {
        // The path is ended before the flag is cleared, and the error count restarts so that the
        // next walk begins from zero.
        PathMap::GetInstance()->GetPointOver();
        g_boAutoWalk = false;
        g_nAutoWalkErrorCount = 0;
    }
}

void ClientGetHealthChange(const TDefaultMessage& m, const std::string& body) {
    THealthRecord h;
    MsgProcessManager::DecodeRecord(body, &h, sizeof h, m.MsgCode);
    TActor* actor = findActor(m.Object);
    if (!actor) return;
    // Taken before the new HP is stored. Going from 100 to 70 gives -30, shown as 30 with kind 1;
    // a gain is shown with kind 0, and no change shows nothing.
    const int64_t d = int64_t(h.HP) - AbilityInt(actor->Ability, kAbilityHP);
    if (d < 0) ShowAddBlHPMP(actor, 1, 0, SaturateInt32(-d), 0);
    if (d > 0) ShowAddBlHPMP(actor, 0, 0, SaturateInt32(d), 0);
    SetAbilityInt(actor->Ability, kAbilityHP, h.HP);
    SetAbilityInt(actor->Ability, kAbilityMP, h.MP);
    SetAbilityInt(actor->Ability, kAbilityMaxHP, h.MaxHP);
    // Other actors have no panel to refresh, so the work ends here for them.
    if (actor != g_MySelf) return;
    if (GameScene* g = game()) g->RefreshMainUI();
    // The own entry of the team list shows the new values.
    if (MainUITop* top = CurrentTopPanel()) top->senZuData("", actor->ObjectId);
}

// Sets on the own actor the flag that message 15 sets on others; it does nothing before the own
// actor exists.
void ClientGetDigNotice() {
    if (g_MySelf) g_MySelf->DigEffectPending = 1;
}
