#pragma once
// Messages about the actors on the map: actions, appearance, names, hits,
// deaths and removal. Each either queues an action on the actor or hands the
// message to the play layer's receiver, which creates a missing actor.
#include <string>
#include <vector>

#include "net/TDefaultMessage.h"

class TActor;

// Lines 1 on of a name text split at "\\": a "#...#" line sets the guild
// (empty for "##"), any other joins the extra name lines.
void ApplyNameLines(TActor* actor, const std::vector<std::string>& lines);

// 4, 8, 12, 14 to 16, 18, 19, 24 to 26, 57 to 59, 70 to 73, 85, 91, 93 and
// 20064: queued on a known actor (the own actor only for 71).
void ClientGetActorAction(const TDefaultMessage& msg, const std::string& body);
// 6, 7, 11, 13, 33, 60 and 20110: the actor record, for the receiver.
void ClientGetActorRecord(const TDefaultMessage& msg, const std::string& body);
// 27: the actor record with hit points.
void ClientGetActorRecordHP(const TDefaultMessage& msg, const std::string& body);
// 28: the own pending action is refused; the record goes on as 10.
void ClientGetActionRefused(const TDefaultMessage& msg, const std::string& body);
// 21: the actor stands on a cell.
void ClientGetActorPlace(const TDefaultMessage& msg, const std::string& body);
// 29, 30, 803: the actor leaves the map.
void ClientGetActorDisappear(const TDefaultMessage& msg, const std::string& body);
// 41: a new feature word and state.
void ClientGetFeatureChanged(const TDefaultMessage& msg, const std::string& body);
// 17: an actor casts; the body is a decimal magic number.
void ClientGetSpell(const TDefaultMessage& msg, const std::string& body);
// 20: an actor rises from the ground.
void ClientGetActorRise(const TDefaultMessage& msg, const std::string& body);
// 22, 94 to 98: an action with a target.
void ClientGetActorTarget(const TDefaultMessage& msg, const std::string& body);
// 23, 20018: a missile.
void ClientGetActorMissile(const TDefaultMessage& msg, const std::string& body);
// 9, 10: the actor record followed by the name text.
void ClientGetActorName(const TDefaultMessage& msg, const std::string& body);
// 42: a player's name, guild and extra lines.
void ClientGetUserName(const TDefaultMessage& msg, const std::string& body);
// 31: the actor is struck.
void ClientGetStruck(const TDefaultMessage& msg, const std::string& body);
// 32, 34: the actor dies.
void ClientGetDeath(const TDefaultMessage& msg, const std::string& body);
// "=DIG": the own actor's next dig shows its effect.
void ClientGetDigNotice();
// 53: hit and magic points change.
void ClientGetHealthChange(const TDefaultMessage& msg, const std::string& body);
