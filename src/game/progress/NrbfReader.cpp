/*
 * Decodes a binary object stream into a graph of objects keyed by id, refusing whatever the
 * progress graph does not need. Read runs ReadStream, which takes the header, then top-level
 * records until the end record, and finally checks the references. Class and array records read
 * their contents through ReadValueRecord, which calls back into the class readers for objects
 * written inline. All of them advance the shared offset_, so fields must be read in exactly the
 * order the stream holds them. A failure at any depth throws Malformed, which Read turns into an
 * error result.
 */
#include "game/progress/NrbfReader.h"

#include <algorithm>

namespace rivulet::game {

using nrbf::BinaryType;
using nrbf::RecordType;

namespace {

struct Malformed {
    std::string message;
};

bool Is(uint8_t kind, RecordType type) {
    return kind == static_cast<uint8_t>(type);
}

} // namespace

// Each call uses a fresh reader, and the graph is moved out only after ReadStream has finished, so
// a partly filled graph is never returned.
engine::Result<NrbfGraph> NrbfReader::Read(std::string_view bytes) {
    NrbfReader reader(bytes);
    try {
        reader.ReadStream();
    } catch (const Malformed& error) {
        return engine::Error{error.message};
    }
    return std::move(reader.graph_);
}

void NrbfReader::ReadStream() {
    ReadHeader();
    for (;;) {
        if (Remaining() == 0) Fail("the stream ends without its end record");
        const uint8_t kind = ReadByte();
        if (Is(kind, RecordType::MessageEnd)) break;
        ReadTopLevelRecord(kind);
    }
    if (Remaining() != 0) Fail(std::to_string(Remaining()) + " bytes follow the end record");
    // Has to wait until the end, since a reference may name an object that is written later in the
    // stream.
    CheckReferences();
}

void NrbfReader::ReadHeader() {
    if (Remaining() == 0) Fail("the stream is empty");
    if (!Is(ReadByte(), RecordType::SerializedStreamHeader))
        Fail("the stream does not start with its header");
    graph_.rootId = ReadInt32();
    ReadInt32(); // the header object's id: never used by an object graph
    const int32_t major = ReadInt32();
    const int32_t minor = ReadInt32();
    if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion)
        Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    if (graph_.rootId <= 0) Fail("the root object id " + std::to_string(graph_.rootId) + " is not positive");
}

// The ids returned by the readers are dropped here because each object is already in the graph
// under its id. Nulls and references are refused at this level, having no slot to fill.
void NrbfReader::ReadTopLevelRecord(uint8_t kind) {
    switch (static_cast<RecordType>(kind)) {
    case RecordType::BinaryLibrary:
        ReadLibrary();
        return;
    case RecordType::ClassWithMembersAndTypes:
        ReadClassRecord(true, 0);
        return;
    case RecordType::SystemClassWithMembersAndTypes:
        ReadClassRecord(false, 0);
        return;
    case RecordType::ClassWithId:
        ReadClassWithId(0);
        return;
    case RecordType::BinaryObjectString:
        ReadStringRecord();
        return;
    case RecordType::BinaryArray:
        ReadArrayRecord(0);
        return;
    default:
        Fail("unexpected record kind " + std::to_string(kind));
    }
}

void NrbfReader::ReadLibrary() {
    const int32_t id = ReadInt32();
    std::string name = ReadLengthPrefixed();
    if (!graph_.libraries.emplace(id, std::move(name)).second)
        Fail("library " + std::to_string(id) + " is defined twice");
}

// Reads the object id, class name, member names, member types, library id if there is one, and
// then the values. The member count is limited by the bytes left, so with 10 bytes remaining a
// count above 5 fails before the loop starts.
int32_t NrbfReader::ReadClassRecord(bool withLibrary, int depth) {
    const int32_t id = ReadInt32();
    auto classInfo = std::make_shared<NrbfClass>();
    classInfo->name = ReadLengthPrefixed();
    // Each member needs at least a name byte and a type byte.
    const int32_t memberCount =
        ReadCount("member count", static_cast<int32_t>(std::min<size_t>(Remaining() / 2, kMaxMembers)));
    for (int32_t i = 0; i < memberCount; ++i)
        classInfo->memberNames.push_back(ReadLengthPrefixed());
    ReadMemberTypes(*classInfo, memberCount);
    if (withLibrary) {
        classInfo->libraryId = ReadInt32();
        RequireLibrary(*classInfo->libraryId);
    }
    // Stored before the values are read, because a member may hold another object of this same
    // class, whose ClassWithId record looks the metadata up here.
    if (!metadata_.emplace(id, classInfo).second) Fail("object id " + std::to_string(id) + " is used twice");
    NrbfObject object;
    object.classInfo = std::move(classInfo);
    ReadMemberValues(object, depth);
    Register(id, std::move(object));
    return id;
}

// A later object of a known class carries only its own id, the id of the object that brought the
// metadata, and its values. Naming another ClassWithId object fails, as those add nothing to
// metadata_.
int32_t NrbfReader::ReadClassWithId(int depth) {
    const int32_t id = ReadInt32();
    const int32_t metadataId = ReadInt32();
    const auto metadata = metadata_.find(metadataId);
    if (metadata == metadata_.end())
        Fail("object " + std::to_string(id) + " names the class of object " + std::to_string(metadataId) +
             ", which is not defined before it");
    NrbfObject object;
    object.classInfo = metadata->second;
    ReadMemberValues(object, depth);
    Register(id, std::move(object));
    return id;
}

// Strings become objects of their own, so a string written inline and one referred to by id look
// the same to whoever reads the graph.
int32_t NrbfReader::ReadStringRecord() {
    const int32_t id = ReadInt32();
    NrbfObject object;
    object.kind = NrbfObject::Kind::String;
    object.text = ReadLengthPrefixed();
    Register(id, std::move(object));
    return id;
}

int32_t NrbfReader::ReadArrayRecord(int depth) {
    const int32_t id = ReadInt32();
    if (ReadByte() != nrbf::kArraySingle)
        Fail("array " + std::to_string(id) + " is not a one-dimensional array");
    if (ReadInt32() != 1) Fail("array " + std::to_string(id) + " does not have rank 1");
    const int32_t length = ReadCount("array length", kMaxArrayLength);
    // A two-byte run of nulls can fill 255 slots, so the stream's size does not limit the slots.
    // The running total over all arrays does, and it is checked before ReadArraySlots reserves
    // memory.
    arraySlots_ += length;
    if (arraySlots_ > kMaxTotalArraySlots) Fail("the arrays hold more slots than progress ever needs");
    if (ReadByte() != static_cast<uint8_t>(BinaryType::Class))
        Fail("array " + std::to_string(id) + " does not hold objects of a library class");
    NrbfObject array;
    array.kind = NrbfObject::Kind::Array;
    array.elementClass = ReadLengthPrefixed();
    RequireLibrary(ReadInt32());
    ReadArraySlots(array, length, depth);
    Register(id, std::move(array));
    return id;
}

// The stream holds the type kinds of all members first and their details afterwards, hence two
// passes. Members of type Int32, String and Class are stored as the bytes 0, 1, 4, then an 8 for
// the first, nothing for the second, and a class name and library id for the third.
void NrbfReader::ReadMemberTypes(NrbfClass& classInfo, int32_t memberCount) {
    for (int32_t i = 0; i < memberCount; ++i) {
        const uint8_t type = ReadByte();
        switch (static_cast<BinaryType>(type)) {
        case BinaryType::Primitive:
        case BinaryType::String:
        case BinaryType::SystemClass:
        case BinaryType::Class:
            classInfo.memberTypes.push_back(NrbfMemberType::Of(static_cast<BinaryType>(type)));
            break;
        default:
            Fail("member " + classInfo.memberNames[i] + " of " + classInfo.name +
                 " has the unexpected type kind " + std::to_string(type));
        }
    }
    // The first pass added one entry per member or threw, so indexing by i is within bounds.
    for (int32_t i = 0; i < memberCount; ++i) {
        NrbfMemberType& member = classInfo.memberTypes[i];
        switch (member.type) {
        case BinaryType::Primitive:
            if (ReadByte() != nrbf::kPrimitiveInt32)
                Fail("member " + classInfo.memberNames[i] + " of " + classInfo.name +
                     " is a primitive other than Int32");
            break;
        case BinaryType::SystemClass:
            member.className = ReadLengthPrefixed();
            break;
        case BinaryType::Class:
            member.className = ReadLengthPrefixed();
            member.libraryId = ReadInt32();
            RequireLibrary(member.libraryId);
            break;
        case BinaryType::String:
            break;
        }
    }
}

// An Int32 is four bare bytes with no record kind in front; every other member is a record. The
// declared type only chooses between these two, and whether the record suits it is not checked
// here. Passing nullptr refuses runs of nulls, since one record must fill exactly one member.
void NrbfReader::ReadMemberValues(NrbfObject& object, int depth) {
    for (const NrbfMemberType& member : object.classInfo->memberTypes) {
        if (member.type == BinaryType::Primitive)
            object.values.push_back(NrbfValue::Int(ReadInt32()));
        else
            object.values.push_back(ReadValueRecord(depth, nullptr));
    }
}

// A record fills one slot, or several when it is a run of nulls. With length 5, a reference, a run
// of 3 and a single null bring the size to 1, 4 and 5. A length of 0 reads no record at all.
void NrbfReader::ReadArraySlots(NrbfObject& array, int32_t length, int depth) {
    array.values.reserve(static_cast<size_t>(length));
    while (array.values.size() < static_cast<size_t>(length)) {
        int32_t nullRun = 0;
        const NrbfValue value = ReadValueRecord(depth, &nullRun);
        if (nullRun == 0) {
            array.values.push_back(value);
            continue;
        }
        // The loop condition keeps the size below the length, so the subtraction cannot wrap. With
        // 2 of 5 slots filled, a run of 4 exceeds the 3 left and fails.
        if (static_cast<size_t>(nullRun) > static_cast<size_t>(length) - array.values.size())
            Fail("a run of " + std::to_string(nullRun) + " nulls overruns its array");
        array.values.insert(array.values.end(), static_cast<size_t>(nullRun), NrbfValue::Null());
    }
}

// Reads one record standing in a member or slot and returns what to store there; inline objects
// are registered in the graph and returned as references. For a run of nulls it sets *nullRun to
// the count and leaves it untouched otherwise. An array record is refused here, so arrays occur
// only at the top level and are reached by reference.
NrbfValue NrbfReader::ReadValueRecord(int depth, int32_t* nullRun) {
    if (Remaining() == 0) Fail("the stream ends inside an object");
    uint8_t kind = ReadByte();
    // A library is written just before the first object that needs it, wherever that is.
    while (Is(kind, RecordType::BinaryLibrary)) {
        ReadLibrary();
        kind = ReadByte();
    }
    const bool nested = Is(kind, RecordType::ClassWithMembersAndTypes) ||
                        Is(kind, RecordType::SystemClassWithMembersAndTypes) ||
                        Is(kind, RecordType::ClassWithId);
    // Inline objects are read by recursion, so this limit also bounds the call stack. Strings hold
    // no further records and do not count.
    if (nested && depth + 1 > kMaxNesting) Fail("objects are nested too deeply");
    switch (static_cast<RecordType>(kind)) {
    case RecordType::MemberReference:
        return NrbfValue::Reference(ReadInt32());
    case RecordType::ObjectNull:
        return NrbfValue::Null();
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        if (!nullRun) Fail("a run of nulls stands outside an array");
        *nullRun = Is(kind, RecordType::ObjectNullMultiple256) ? ReadByte() : ReadInt32();
        // ReadArraySlots takes 0 to mean "not a run", and the four-byte form can also be negative,
        // so both are refused.
        if (*nullRun <= 0) Fail("a run of nulls is empty");
        return NrbfValue::Null();
    case RecordType::BinaryObjectString:
        return NrbfValue::Reference(ReadStringRecord());
    case RecordType::ClassWithMembersAndTypes:
        return NrbfValue::Reference(ReadClassRecord(true, depth + 1));
    case RecordType::SystemClassWithMembersAndTypes:
        return NrbfValue::Reference(ReadClassRecord(false, depth + 1));
    case RecordType::ClassWithId:
        return NrbfValue::Reference(ReadClassWithId(depth + 1));
    default:
        Fail("unexpected record kind " + std::to_string(kind) + " in an object");
    }
}

// Scans the flat map instead of following references, so objects that refer to each other in a
// circle cause no endless walk.
void NrbfReader::CheckReferences() const {
    if (!graph_.Find(graph_.rootId)) Fail("the root object " + std::to_string(graph_.rootId) + " is missing");
    for (const auto& [id, object] : graph_.objects)
        for (const NrbfValue& value : object.values)
            if (value.kind == NrbfValue::Kind::Reference && !graph_.Find(value.number))
                Fail("object " + std::to_string(id) + " refers to the missing object " +
                     std::to_string(value.number));
}

// emplace keeps the first object when an id comes again, and the failure is reported instead of
// one object replacing another. Negative ids are accepted; only 0 is refused.
void NrbfReader::Register(int32_t id, NrbfObject object) {
    if (id == 0) Fail("an object has the id 0");
    if (!graph_.objects.emplace(id, std::move(object)).second)
        Fail("object id " + std::to_string(id) + " is used twice");
}

// Libraries must come before their first use, so an id defined only later in the stream fails
// here.
void NrbfReader::RequireLibrary(int32_t libraryId) const {
    if (!graph_.libraries.contains(libraryId))
        Fail("library " + std::to_string(libraryId) + " is not defined");
}

uint8_t NrbfReader::ReadByte() {
    if (Remaining() < 1) Fail("the stream ends inside a record");
    return static_cast<uint8_t>(bytes_[offset_++]);
}

// Lowest byte first: 2C 01 00 00 gives 44 + 256 = 300, and four FF bytes give -1. The inner cast
// to uint8_t stops a byte above 127 from spreading its sign over the higher bits.
int32_t NrbfReader::ReadInt32() {
    if (Remaining() < 4) Fail("the stream ends inside a record");
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[offset_++])) << shift;
    return static_cast<int32_t>(bits);
}

// Checks a count before anything is sized by it; a negative one would turn huge when cast to
// size_t.
int32_t NrbfReader::ReadCount(std::string_view what, int32_t max) {
    const int32_t count = ReadInt32();
    if (count < 0 || count > max)
        Fail(std::string(what) + " " + std::to_string(count) + " is more than the stream can hold");
    return count;
}

// The length comes in groups of seven bits, lowest first, and a set top bit means another byte
// follows: AC 02 gives 44 + (2 << 7) = 300. The check on the fifth byte also forbids its top bit,
// so the loop ends there and the shift never passes 28.
std::string NrbfReader::ReadLengthPrefixed() {
    uint32_t length = 0;
    for (int index = 0;; ++index) {
        const uint8_t part = ReadByte();
        // The fifth byte may only carry the top three bits of a 31-bit length.
        if (index == 4 && (part & 0xF8) != 0) Fail("a string length is out of range");
        length |= static_cast<uint32_t>(part & 0x7F) << (7 * index);
        if ((part & 0x80) == 0) break;
    }
    // Must precede the copy, as substr would silently cut the text short at the end of the stream.
    if (length > Remaining())
        Fail("a string of " + std::to_string(length) + " bytes is longer than the stream");
    std::string text(bytes_.substr(offset_, length));
    offset_ += length;
    return text;
}

// offset_ is already past the bytes that were read, so the position named lies just behind the
// offending value, not at the start of its record.
void NrbfReader::Fail(const std::string& what) const {
    throw Malformed{"at byte " + std::to_string(offset_) + ": " + what};
}

} // namespace rivulet::game
