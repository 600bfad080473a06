#include "messages/ShopMessages.h"

void ClientGetLevelOrder(const TDefaultMessage&, const std::string&) {}

void ClientGetPasswordInput(const TDefaultMessage&, const std::string&) {}

void ClientGetActorLook(const TDefaultMessage&, const std::string&) {}

void ClientGetCloseMerchantWindows(const TDefaultMessage&, const std::string&) {}

void ClientGetShopPrompt(const TDefaultMessage&, const std::string&) {}

void ClientGetStallTitle(const TDefaultMessage&, const std::string&) {}

void ClientGetStallClosed(const TDefaultMessage&, const std::string&) {}

void ClientGetStallItems(const TDefaultMessage&, const std::string&) {}

void ClientGetStallBuyRemoved(const TDefaultMessage&, const std::string&) {}

void ClientGetStallBuyRemoved2(const TDefaultMessage&, const std::string&) {}

void ClientGetStallOpened(const TDefaultMessage&, const std::string&) {}

void ClientGetStallGoodsAnswer(const TDefaultMessage&, const std::string&) {}

void ClientGetConsignmentResult(const TDefaultMessage&, const std::string&) {}

void ClientGetConsignmentShelf(const TDefaultMessage&, const std::string&) {}

void ClientGetRefreshBag(const TDefaultMessage&, const std::string&) {}

void ClientGetActorNotice(const TDefaultMessage&, const std::string&) {}

void ClientGetDelGroundEventAt(const TDefaultMessage&, const std::string&) {}

void ClientGetWeaponEffect(const TDefaultMessage&, const std::string&) {}

void ClientGetActorShape(const TDefaultMessage&, const std::string&) {}

void ClientGetActorText(const TDefaultMessage&, const std::string&) {}

void ClientGetTitleList(const TDefaultMessage&, const std::string&) {}

void ClientGetSkillKeysChanged(const TDefaultMessage&, const std::string&) {}

void ClientGetActorExtraRecord(const TDefaultMessage&, const std::string&) {}

void ClientGetDisplayRace(const TDefaultMessage&, const std::string&) {}

void ClientGetFocusLevelJob(const TDefaultMessage&, const std::string&) {}
