// The browser build's own SHA-256 against OpenSSL's (the desktop's engine::Sha256): the save
// file's digest sidecar must read the same whichever build wrote it. The lengths are the
// ones where padding changes shape: around one block's 56-byte limit and its 64-byte end.
#include "engine/web/Sha256Blocks.h"
#include "engine/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace rivulet::engine;

std::string Hex(const std::array<uint8_t, 32>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

TEST(Sha256Blocks, MatchesTheStandardsVectors) {
    EXPECT_EQ(Hex(web::Sha256Blocks("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(web::Sha256Blocks("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(web::Sha256Blocks("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256Blocks, MatchesOpensslAtEveryPaddingBoundary) {
    for (const size_t length : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 4096u}) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        EXPECT_EQ(Hex(web::Sha256Blocks(bytes)), Hex(Sha256(bytes))) << length << " bytes";
    }
}

} // namespace
