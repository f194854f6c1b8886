// The game's own SHA-256 against OpenSSL's: the save file's digest sidecar must read the same
// as any other SHA-256 would, and as the one older desktop builds took from OpenSSL. The
// lengths are the ones where padding changes shape: around one block's 56-byte limit and its
// 64-byte end.
#include "engine/core/Sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace {

using namespace rivulet::engine;

std::array<uint8_t, 32> OpensslSha256(const std::string& bytes) {
    std::array<uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string Hex(const std::array<uint8_t, 32>& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

TEST(Sha256, MatchesTheStandardsVectors) {
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, MatchesOpensslAtEveryPaddingBoundary) {
    for (const size_t length : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 4096u}) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        EXPECT_EQ(Hex(Sha256(bytes)), Hex(OpensslSha256(bytes))) << length << " bytes";
    }
}

} // namespace
