/*
 * Appends records to a single byte string, each as a kind byte followed by its fields. Class,
 * ClassWithId and ArrayOfClass write only the head of an object, so the caller must then send its
 * member values or slots in order, through calls such as Int32, String, Reference or Nulls. Apart
 * from one assert, nothing here checks ids, counts or that order.
 */
#include "game/progress/NrbfWriter.h"

#include <cassert>

namespace rivulet::game {

using nrbf::BinaryType;
using nrbf::RecordType;

void NrbfWriter::Header(int32_t rootId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1); // no header object
    Int32(nrbf::kMajorVersion);
    Int32(nrbf::kMinorVersion);
}

void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(libraryId);
    LengthPrefixed(name);
}

void NrbfWriter::Class(int32_t objectId, const NrbfClass& classInfo) {
    assert(classInfo.memberNames.size() == classInfo.memberTypes.size());
    // The presence of a library id picks the record kind here and decides whether the id is
    // written at the end; the two must agree, or a reader would lose its place in the stream.
    Record(classInfo.libraryId ? RecordType::ClassWithMembersAndTypes
                               : RecordType::SystemClassWithMembersAndTypes);
    Int32(objectId);
    LengthPrefixed(classInfo.name);
    Int32(static_cast<int32_t>(classInfo.memberNames.size()));
    for (const std::string& member : classInfo.memberNames)
        LengthPrefixed(member);
    MemberTypes(classInfo);
    if (classInfo.libraryId) Int32(*classInfo.libraryId);
}

void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::ArrayOfClass(int32_t objectId, int32_t length, std::string_view elementClass,
                              int32_t libraryId) {
    Record(RecordType::BinaryArray);
    Int32(objectId);
    Byte(nrbf::kArraySingle);
    Int32(1); // rank
    Int32(length);
    Byte(static_cast<uint8_t>(BinaryType::Class));
    LengthPrefixed(elementClass);
    Int32(libraryId);
}

void NrbfWriter::String(int32_t objectId, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    Int32(objectId);
    LengthPrefixed(text);
}

void NrbfWriter::Reference(int32_t objectId) {
    Record(RecordType::MemberReference);
    Int32(objectId);
}

void NrbfWriter::Nulls(int32_t count) {
    if (count <= 0) return;
    // A single null carries no count, runs of 2 to 255 take one count byte and longer ones take
    // four, so 300 nulls fill five bytes in all.
    if (count == 1) {
        Record(RecordType::ObjectNull);
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::Int32(int32_t value) {
    // Shifting unsigned bits keeps negative values plain: -1 becomes four 0xFF bytes, and 258
    // becomes 02 01 00 00.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        Byte(static_cast<uint8_t>(bits >> shift));
}

void NrbfWriter::MessageEnd() {
    Record(RecordType::MessageEnd);
}

void NrbfWriter::Record(RecordType type) {
    Byte(static_cast<uint8_t>(type));
}

void NrbfWriter::Byte(uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
}

// The length counts UTF-8 bytes, seven bits per byte, low bits first; a set high bit
// means another length byte follows.
void NrbfWriter::LengthPrefixed(std::string_view text) {
    // A length of 300 is written as AC 02: its low seven bits (0x2C) with the high bit set, then
    // 300 >> 7 = 2. An empty text is one zero byte.
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        Byte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<uint8_t>(length));
    bytes_.append(text);
}

void NrbfWriter::MemberTypes(const NrbfClass& classInfo) {
    // All type bytes come first, then the extra data in the same member order. A String followed
    // by a Primitive gives two type bytes and just one extra byte, the primitive's.
    for (const NrbfMemberType& member : classInfo.memberTypes)
        Byte(static_cast<uint8_t>(member.type));
    for (const NrbfMemberType& member : classInfo.memberTypes) {
        switch (member.type) {
        case BinaryType::Primitive:
            Byte(nrbf::kPrimitiveInt32);
            break;
        case BinaryType::SystemClass:
            LengthPrefixed(member.className);
            break;
        case BinaryType::Class:
            LengthPrefixed(member.className);
            Int32(member.libraryId);
            break;
        case BinaryType::String:
            break;
        }
    }
}

} // namespace rivulet::game
