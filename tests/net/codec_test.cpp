/*
 * Checks the text codec that carries records and message headers: six bits become one character,
 * counted up from '<', so three bytes make four characters without padding. Fixed vectors pin the
 * alphabet and bit order, and round trips then cover sizes, stop characters, short input and the
 * 16000 limit. The later tests hold the block decoder, the group decoder and the zero-terminated
 * decoder against each other, since all three must give the same bytes. A change to one of them
 * has to keep that agreement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/Codec.h"
#include "net/ODClient.h"

namespace {

// Decodes into a buffer of the largest size and cuts it to the returned count, so zero bytes
// inside the result are kept.
std::string bytes(const std::string& encoded) {
    std::string out(16000, '\0');
    const int n = ODClient::Decode6BitBuf(encoded.data(), out.data(), static_cast<int>(encoded.size()), 16000);
    out.resize(static_cast<size_t>(n));
    return out;
}

// "abc" is the bit groups 24, 22, 9 and 35; added to '<' (60) they give 84, 82, 69 and 95, which
// is "TRE_". A lone "a" fills its second group with zero bits: 24 and 16 give "TL".
TEST(Codec, KnownVectors) {
    EXPECT_EQ(ODClient::EncodeString("abc"), "TRE_");
    EXPECT_EQ(ODClient::EncodeString("a"), "TL");
    EXPECT_EQ(ODClient::EncodeString(""), "");
    // Code 2001 is 0x07D1, stored low byte first at offset 4. Its bits fall into characters 5 to 7
    // as the values 13, 4 and 7, hence "I@C"; the zero fields around them encode as '<'.
    EXPECT_EQ(ODClient::EncodeMessage(ODClient::MakeDefaultMsg(2001, 0, 0, 0, 0, 0)),
              std::string(5, '<') + "I@C" + std::string(14, '<'));
    EXPECT_EQ(ODClient::DecodeString("TRE_"), "abc");
}

// Encoding rounds up and decoding rounds down. Four bytes are 32 bits and need 6 characters, 16
// bytes need 22; backwards, 22 characters hold 132 bits, of which 16 whole bytes count. A single
// character has six bits and yields no byte.
TEST(Codec, LengthsOfEncodingAndDecoding) {
    const unsigned char data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const size_t encodedLength[] = {0, 2, 3, 4, 6, 7, 8};
    for (int n = 0; n <= 6; ++n) EXPECT_EQ(ODClient::EncodeBuffer(data, n).size(), encodedLength[n]) << n;
    EXPECT_EQ(ODClient::EncodeBuffer(data, 16).size(), 22u);
    EXPECT_EQ(bytes("T").size(), 0u);
    EXPECT_EQ(bytes("TL").size(), 1u);
    EXPECT_EQ(bytes(std::string(22, 'A')).size(), 16u);
}

TEST(Codec, HeaderRoundTripKeepsEveryFieldAndCutsCodesTo16Bits) {
    // The code and P1 exceed 16 bits: 65537 keeps 1 and 70000 keeps 4464. Object and Extra are
    // negative to show that all 32 bits and the sign survive.
    const TDefaultMessage sent = ODClient::MakeDefaultMsg(65537, -123456789, 70000, 0xFFFF, 42, -7);
    const std::string text = ODClient::EncodeMessage(sent);
    ASSERT_EQ(text.size(), 22u);
    const TDefaultMessage got = ODClient::DecodeMessage(text.c_str());
    EXPECT_EQ(got.MsgCode, 1);
    EXPECT_EQ(got.Object, -123456789);
    EXPECT_EQ(got.P1, 70000 & 0xFFFF);
    EXPECT_EQ(got.P2, 0xFFFF);
    EXPECT_EQ(got.P3, 42);
    EXPECT_EQ(got.Extra, -7);
}

TEST(Codec, RecordsRoundTripAtEverySizeAndEncodeOnlyCodecCharacters) {
    std::vector<unsigned char> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 37 + 11);
    // The sizes leave remainders 0, 1 and 2 when divided by 3, so whole groups and both kinds of
    // short last group are covered.
    for (int size : {1, 2, 3, 4, 5, 15, 16, 17, 148, 156, 300}) {
        const std::string text = ODClient::EncodeBuffer(data.data(), size);
        for (char c : text) ASSERT_TRUE(c >= '<' && c <= '{') << "size " << size;
        std::vector<unsigned char> back(static_cast<size_t>(size), 0xAA);
        ODClient::DecodeBuffer(text.c_str(), back.data(), size);
        EXPECT_EQ(0, std::memcmp(back.data(), data.data(), static_cast<size_t>(size))) << "size " << size;
    }
}

TEST(Codec, DecodingStopsAtTheFirstCharacterBelowTheAlphabet) {
    // ';' is 59, the last value below '<'. Bytes from 0x80 up stop the decoder as well, though
    // their unsigned value lies above the alphabet. The count of 3 shows that the second "TRE_" is
    // never reached.
    const std::string stoppers[] = {"!", "#", " ", std::string(1, '\0'), "\x80", "\xD6\xD0", "*", ";"};
    for (const std::string& stop : stoppers) {
        std::string text = "TRE_" + stop + "TRE_";
        EXPECT_EQ(ODClient::Decode6BitBuf(text.data(), std::string(16, 0).data(), static_cast<int>(text.size()), 16),
                  3)
            << static_cast<int>(static_cast<unsigned char>(stop[0]));
    }
    // Characters above '{' count as their value modulo 64.
    EXPECT_EQ(bytes("|<"), bytes("<<"));
}

TEST(Codec, ShortTextsLeaveTheRestOfARecordZeroAndStringsEndAtZero) {
    unsigned char record[156];
    // Filled with a non-zero pattern, so the loop below fails if the decoder merely leaves the
    // tail untouched instead of clearing it.
    std::memset(record, 0xAA, sizeof record);
    const unsigned char ten[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 255};
    ODClient::DecodeBuffer(ODClient::EncodeBuffer(ten, 10).c_str(), record, sizeof record);
    EXPECT_EQ(0, std::memcmp(record, ten, 10));
    for (size_t i = 10; i < sizeof record; ++i) ASSERT_EQ(record[i], 0) << i;

    const TDefaultMessage partial = ODClient::DecodeMessage("TRE_");
    // Three decoded bytes fill the low part of Object, which comes first in the header; its top
    // byte and the fields after it are zero.
    EXPECT_EQ(partial.Object, 'a' | ('b' << 8) | ('c' << 16));
    EXPECT_EQ(partial.MsgCode, 0);
    EXPECT_EQ(partial.Extra, 0);

    const char withZero[] = {'a', 'b', 0, 'c', 'd'};
    // All five bytes are encoded, so it is the decoder that ends the string at the zero byte.
    EXPECT_EQ(ODClient::DecodeString(ODClient::EncodeBuffer(withZero, 5).c_str()), "ab");
}

TEST(Codec, EncodersAndDecodersStopAt16000) {
    const std::string big(20000, 'x');
    // 12000 bytes encode to exactly 16000 characters, the limit itself; 20000 bytes would need
    // 26667 and are cut.
    EXPECT_EQ(ODClient::EncodeString(std::string(12000, 'x').c_str()).size(), 16000u);
    EXPECT_EQ(ODClient::EncodeString(big.c_str()).size(), 16000u);
    EXPECT_EQ(ODClient::EncodeBuffer(big.data(), 20000).size(), 16000u);

    const std::string longText(30000, 'A'); // every 4 characters give 3 non-zero bytes
    // 30000 characters would give 22500 bytes. None of them is zero, so the string ends because of
    // the limit and not at a terminator.
    EXPECT_EQ(ODClient::DecodeString(longText.c_str()).size(), 16000u);
    std::vector<unsigned char> record(20000, 0xAA);
    ODClient::DecodeBuffer(longText.c_str(), record.data(), static_cast<int>(record.size()));
    EXPECT_NE(record[15999], 0);
    // Past the limit the record is cleared, not left at 0xAA, so the requested size is still fully
    // written.
    EXPECT_EQ(record[16000], 0);

    // The caller's buffer variants write at most dstSize and a terminator.
    char dst[8];
    // Six bytes encode to 8 characters. The limit of 7 leaves the eighth byte of `dst` for the
    // terminator.
    EXPECT_EQ(ODClient::Encode6BitBuf("abcdef", dst, 6, 7), 7);
    EXPECT_EQ(std::string(dst), ODClient::EncodeString("abcdef").substr(0, 7));
    EXPECT_EQ(ODClient::Decode6BitBuf(ODClient::EncodeString("abcdef").c_str(), dst, 8, 4), 4);
    EXPECT_STREQ(dst, "abcd");
}

} // namespace

namespace {

// The block decoder and the group decoder give the same bytes wherever the
// text ends, however long it is and whatever room the caller gives; so does
// the decoder of a zero-terminated text, which reads nothing past its zero
// byte (the text lies in a block of exactly its size).
TEST(Codec, BlockAndGroupDecodersAgreeAtEveryStopAndRoom) {
    std::vector<unsigned char> data(200);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 73 + 5);
    const std::string clean = ODClient::EncodeBuffer(data.data(), static_cast<int>(data.size()));
    for (size_t stop = 0; stop < clean.size(); stop += 3) {
        for (const char stopper : {'!', '\0', '\x80'}) {
            std::string text = clean;
            text[stop] = stopper;
            // 16 characters decode to 12 bytes, so 11, 12 and 13 test the room just below, at and
            // above such a block.
            for (size_t room : {size_t(0), size_t(1), size_t(11), size_t(12), size_t(13), size_t(24), size_t(150)}) {
                // The 40 bytes behind `room` take part in the comparison, so a decoder that writes
                // further than the other is noticed.
                std::vector<unsigned char> fast(room + 40, 0xA5), slow(room + 40, 0xA5);
                const size_t a = codec::DecodeBytes(text.data(), text.size(), fast.data(), room);
                const size_t b = codec::DecodeBytesScalar(text.data(), text.size(), slow.data(), room);
                ASSERT_EQ(a, b) << "stop " << stop << " room " << room;
                ASSERT_EQ(fast, slow) << "stop " << stop << " room " << room;
                // `stop` characters hold stop * 3 / 4 whole bytes: a stop at 9 gives 6, and a room
                // of 1 cuts that to 1.
                EXPECT_EQ(a, std::min(room, stop * 3 / 4));
                const size_t length = stopper == '\0' ? stop : text.size();
                // Allocated to the exact size, so that a read beyond the zero byte leaves the
                // block, where a memory checker can report it.
                std::unique_ptr<char[]> terminated(new char[length + 1]);
                std::memcpy(terminated.get(), text.data(), length);
                terminated[length] = '\0';
                std::vector<unsigned char> zero(room + 40, 0xA5);
                ASSERT_EQ(codec::DecodeText(terminated.get(), zero.data(), room), a) << "stop " << stop << " room " << room;
                ASSERT_EQ(zero, slow) << "stop " << stop << " room " << room;
            }
        }
    }
}

TEST(Codec, FrameHeaderDecodesOnlyItsOwnCharacters) {
    const TDefaultMessage sent = ODClient::MakeDefaultMsg(31, -5, 1, 2, 3, 888);
    const std::string frame = ODClient::EncodeMessage(sent) + ODClient::EncodeString("body");
    const TDefaultMessage got = ODClient::DecodeMessage(frame);
    EXPECT_EQ(0, std::memcmp(&got, &sent, sizeof sent));
    // A short or broken header decodes the part before the break, as the text decoder does.
    const std::string broken = frame.substr(0, 10) + "!" + frame.substr(11);
    // Passing the std::string and passing its c_str() pick different overloads. With the break at
    // character 10 both decode 60 bits, which is 7 whole bytes, and must leave the rest zero.
    const TDefaultMessage part = ODClient::DecodeMessage(broken);
    const TDefaultMessage reference = ODClient::DecodeMessage(broken.c_str());
    EXPECT_EQ(0, std::memcmp(&part, &reference, sizeof part));
    EXPECT_EQ(ODClient::DecodeMessage(std::string("TRE_")).Object, 'a' | ('b' << 8) | ('c' << 16));
}

} // namespace
