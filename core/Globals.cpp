/*
 * Gives the shared globals their storage and their values before start-up.
 */
#include "core/Globals.h"

int32_t WIDTHASYS = 1280;
int32_t HIGHTASYS = 720;

std::string g_sAccount;
std::string g_sPassword;
std::string g_sRoleName;
std::string g_sServerName;
std::string g_sSelChrAddr;
int32_t Certification = 0;
