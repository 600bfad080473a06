#pragma once
// Process-wide values that the start-up writes and that the connection, the
// login road and the drawing code share.
#include <cstdint>
#include <string>

// Design size chosen at start-up. Drawing code turns engine y into top-down
// y with HIGHTASYS.
extern int32_t WIDTHASYS;
extern int32_t HIGHTASYS;

// The login road's texts (GBK), kept in memory for the reconnection.
extern std::string g_sAccount;
extern std::string g_sPassword;
extern std::string g_sRoleName;
extern std::string g_sServerName;
// Address of the character-selection server, from the login reply.
extern std::string g_sSelChrAddr;
// Certification number from the login reply; the Extra field of most requests.
extern int32_t Certification;
