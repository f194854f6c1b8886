#pragma once
// The numbers of the .NET Remoting binary object format ([MS-NRBF]) that the save file
// uses. Only what the progress graph needs is named; the reader rejects everything else.

#include <cstdint>

namespace rivulet::game::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    SystemClass = 3,
    Class = 4,
};

// The only primitive the progress classes hold.
inline constexpr uint8_t kPrimitiveInt32 = 8;
// A one-dimensional array indexed from 0.
inline constexpr uint8_t kArraySingle = 0;

inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

} // namespace rivulet::game::nrbf
