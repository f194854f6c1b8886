#pragma once
// Reads a stream of the binary object format into an NrbfGraph, accepting only the record
// kinds that a progress graph is made of: the stream header, libraries, classes (with
// their metadata or by id), strings, one-dimensional arrays of class objects, references,
// nulls and the end record. Every length and count is checked against the bytes that
// remain, so damaged input is an error, never an overrun or an allocation it did not pay
// for; every reference must name an object that the stream defines.

#include "engine/core/Result.h"
#include "game/progress/NrbfGraph.h"

#include <string_view>

namespace rivulet::game {

class NrbfReader {
public:
    // Far beyond any real progress list (a List's capacity at most doubles its count), but
    // small enough that runs of nulls cannot make the reader allocate without bound.
    static constexpr int32_t kMaxArrayLength = 1 << 16;
    // All arrays together, so that many small records cannot each claim a long array of
    // nulls; the largest progress the game accepts needs about 2^18 slots.
    static constexpr int64_t kMaxTotalArraySlots = 1 << 19;
    // The progress classes have at most three members.
    static constexpr int32_t kMaxMembers = 64;
    // Objects written inside other objects; the progress graph nests one level.
    static constexpr int kMaxNesting = 8;

    // The graph, or what was wrong and at which byte.
    static engine::Result<NrbfGraph> Read(std::string_view bytes);

private:
    explicit NrbfReader(std::string_view bytes) : bytes_(bytes) {}

    void ReadStream();
    void ReadHeader();
    void ReadTopLevelRecord(uint8_t kind);
    void ReadLibrary();
    int32_t ReadClassRecord(bool withLibrary, int depth);
    int32_t ReadClassWithId(int depth);
    int32_t ReadStringRecord();
    int32_t ReadArrayRecord(int depth);
    void ReadMemberTypes(NrbfClass& classInfo, int32_t memberCount);
    void ReadMemberValues(NrbfObject& object, int depth);
    void ReadArraySlots(NrbfObject& array, int32_t length, int depth);
    // The record that holds a member's or slot's object. `nullRun` receives the length of a
    // run of nulls, which only array slots may use.
    NrbfValue ReadValueRecord(int depth, int32_t* nullRun);
    void CheckReferences() const;

    void Register(int32_t id, NrbfObject object);
    void RequireLibrary(int32_t libraryId) const;

    uint8_t ReadByte();
    int32_t ReadInt32();
    int32_t ReadCount(std::string_view what, int32_t max);
    std::string ReadLengthPrefixed();
    size_t Remaining() const { return bytes_.size() - offset_; }
    [[noreturn]] void Fail(const std::string& what) const;

    std::string_view bytes_;
    size_t offset_ = 0;
    int64_t arraySlots_ = 0;
    NrbfGraph graph_;
    std::map<int32_t, std::shared_ptr<const NrbfClass>> metadata_;
};

} // namespace rivulet::game
