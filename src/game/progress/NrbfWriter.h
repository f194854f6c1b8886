#pragma once
// Emits the records of the binary object format, one call per record, into a byte string.
// The caller decides the graph's layout (object ids, record order); this class only gets
// every record's bytes right: little-endian integers and length-prefixed UTF-8 strings.

#include "game/progress/NrbfGraph.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rivulet::game {

class NrbfWriter {
public:
    void Header(int32_t rootId);
    void Library(int32_t libraryId, std::string_view name);
    // The first object of a class, carrying the class's metadata: a ClassWithMembersAndTypes
    // record when the class names a library, a SystemClassWithMembersAndTypes one otherwise.
    // The member values follow as separate calls.
    void Class(int32_t objectId, const NrbfClass& classInfo);
    // A later object of a class whose metadata came with object `metadataId`.
    void ClassWithId(int32_t objectId, int32_t metadataId);
    // A one-dimensional array of objects of a library class; its slots follow.
    void ArrayOfClass(int32_t objectId, int32_t length, std::string_view elementClass, int32_t libraryId);
    void String(int32_t objectId, std::string_view text);
    void Reference(int32_t objectId);
    // `count` null slots, in the shortest of the three null records.
    void Nulls(int32_t count);
    void Int32(int32_t value);
    void MessageEnd();

    std::string Take() { return std::move(bytes_); }

private:
    void Record(nrbf::RecordType type);
    void Byte(uint8_t value);
    void LengthPrefixed(std::string_view text);
    void MemberTypes(const NrbfClass& classInfo);

    std::string bytes_;
};

} // namespace rivulet::game
