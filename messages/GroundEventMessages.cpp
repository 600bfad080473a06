/*
 * Applies messages about ground events, rushes, health and changed faces to the map's actors and
 * to EventMan. Rush messages go through the GameScene, while health and face messages write
 * straight to the actor's fields. Binary bodies are decoded into plain values or the packed
 * records of BodyRecords.h, whose layout must match the wire bytes. Health and face messages for
 * an unknown actor are dropped, whereas ClientGetRushRecord has the scene set one up first.
 */
#include "messages/GroundEventMessages.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "actors/ClEvent.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "messages/ActorMessages.h"
#include "messages/BodyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

using replywindows::FindActor;
using replywindows::IsOwnId;

namespace {

// The types of the map's ground events.

GameScene* game() {
    return SceneManager::GetInstance()->getGameLayer();
}

// Types without a sound, such as 17, give nullptr, which the caller must check before playing.
const char* GroundEventSound(int type) {
    if (type >= 7 && type <= 14) return "newysound-mix.mp3";
    switch (type) {
    case 15: return "spring.mp3";
    case 16: return "powerup.mp3";
    case 18: return "box2exchange.mp3";
    default: return nullptr;
    }
}

// The rush name text: the name, then lines; a "#name#" piece is the guild.
void ApplyRushName(TActor* actor, const std::string& text) {
    const std::vector<std::string> pieces = SplitString(text, "\\", true);
    // Fewer than three pieces leave the actor unchanged. Piece 0 is the name and piece 1 the
    // colour as a decimal number, so 255 there sets NameColor to 255.
    if (pieces.size() < 3) return;
    actor->Name = pieces[0];
    ApplyNameLines(actor, pieces);
    actor->NameColor = std::atoi(pieces[1].c_str());
}

// HP and its maximum from the health record (its MP is not used).
void SetHealth(TActor* actor, const std::string& body) {
    THealthRecord health{};
    ODClient::DecodeBuffer(body, &health, sizeof health);
    actor->Ability.HP = health.HP;
    actor->Ability.MaxHP = health.MaxHP;
}

} // namespace

void ClientGetOwnFeature(const TDefaultMessage& msg, const std::string&) {
    if (!g_MySelf) return;
    // Object carries the new feature here, not an actor id. Both fields are set before
    // FeatureChanged runs, so it sees the new pair.
    g_MySelf->Feature = msg.Object;
    g_MySelf->FeatureWeaponEffect = msg.P2;
    g_MySelf->FeatureChanged();
}

void ClientGetRush(const TDefaultMessage& msg, const std::string&) {
    GameScene* g = game();
    if (!g) return;
    if (IsOwnId(msg.Object)) {
        g->CleanMagci();
        return;
    }
    // P3 and the three record values go out as 0; ClientGetRushRecord fills them.
    g->SendMsg(msg.MsgCode, msg.Object, msg.P1, msg.P2, 0, 0, 0, 0, "", 0);
}

void ClientGetRushRecord(const TDefaultMessage& msg, const std::string& body) {
    GameScene* g = game();
    if (!g) return;
    // The size check keeps substr from throwing on a body shorter than the record; a body of 38
    // characters or fewer has no name text.
    const std::string nameText =
        body.size() > kActorRecordChars ? ODClient::DecodeString(body.substr(kActorRecordChars)) : std::string();
    TActorRecord record{};
    ODClient::DecodeBuffer(body.substr(0, kActorRecordChars), &record, sizeof record);
    // The own actor is not created anew. For others this comes before SendMsg and the lookup
    // below, so that both can find the actor.
    if (!IsOwnId(msg.Object))
        g->NewActor(msg.Object, msg.P1, msg.P2, msg.P3, record.Feature, record.State, record.FeatureEx);
    g->SendMsg(msg.MsgCode, msg.Object, msg.P1, msg.P2, msg.P3, record.Feature, record.State, record.FeatureEx, "", 0);
    TActor* actor = g->FindActor(msg.Object);
    if (actor && !nameText.empty()) ApplyRushName(actor, nameText);
}

void ClientGetGroundEvent(const TDefaultMessage& msg, const std::string& body) {
    uint32_t value = 0;
    ODClient::DecodeBuffer(body, &value, sizeof value);
    // Any type is kept; one the client has no picture for draws nothing.
    const int type = msg.P1;
    auto* event = new TClEvent(msg.Object, msg.P2, msg.P3, type, 0);
    // Only the low 16 bits count: a value of 65537 is kept as 1.
    event->Param = static_cast<int32_t>(value & 0xFFFF);
    // The event may be gone after this call, so the sound below is chosen from the local type.
    EventMan.AddEvent(event); // deletes an event it already holds
    if (const char* sound = GroundEventSound(type)) SoundManager::GetInstance()->MyPlaySound(sound, false);
}

void ClientGetDelGroundEvent(const TDefaultMessage& msg, const std::string&) {
    EventMan.DelEventById(msg.Object);
}

void ClientGetOtherHealth(const TDefaultMessage& msg, const std::string& body) {
    TActor* actor = FindActor(msg.Object);
    // The own actor is left out here; ClientGetActorHealth updates it too.
    if (actor && actor != g_MySelf) SetHealth(actor, body);
}

void ClientGetActorHealth(const TDefaultMessage& msg, const std::string& body) {
    TActor* actor = FindActor(msg.Object);
    if (actor) SetHealth(actor, body);
}

void ClientGetChangeFace(const TDefaultMessage& msg, const std::string& body) {
    TActor* actor = FindActor(msg.Object);
    if (!actor) return;
    TActorRecord record{};
    ODClient::DecodeBuffer(body, &record, sizeof record);
    // The new face is kept in fields of its own, leaving the actor's Feature as it was, while
    // level and hit points are overwritten at once.
    actor->ChangeFaceId = replywindows::MakeLong(msg.P1, msg.P2);
    actor->ChangeFaceFeature = record.Feature;
    actor->ChangeFaceState = record.State;
    actor->Ability.CharLevel = record.Level;
    actor->Ability.HP = record.HP;
    actor->Ability.MaxHP = record.MaxHP;
}
