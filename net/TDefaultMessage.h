#pragma once
// The 16-byte header of every request and of every header message from the
// server. Little-endian on the wire, no padding.
#include <cstdint>

#pragma pack(push, 1)
struct TDefaultMessage {
    int32_t Object = 0;   // object or target number, amount, count
    uint16_t MsgCode = 0; // message code
    uint16_t P1 = 0;
    uint16_t P2 = 0;
    uint16_t P3 = 0;
    int32_t Extra = 0;    // Certification in most requests
};
#pragma pack(pop)

static_assert(sizeof(TDefaultMessage) == 16, "TDefaultMessage is 16 bytes on the wire");

// Two header words read as one 32-bit number (low word first), as the server
// sends amounts that do not fit one word.
inline int32_t HeaderWords32(uint16_t low, uint16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
