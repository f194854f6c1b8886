#pragma once
// An object graph as the binary object format records it: classes with named members,
// one-dimensional arrays and strings, each under its object id. The reader fills it from
// bytes; SavesCodec turns it into progress. Nothing here knows the progress classes.

#include "game/progress/NrbfFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::game {

// The declared type of one member. Primitive members are always Int32.
struct NrbfMemberType {
    nrbf::BinaryType type = nrbf::BinaryType::Primitive;
    std::string className; // SystemClass and Class
    int32_t libraryId = 0; // Class

    static NrbfMemberType Of(nrbf::BinaryType type) { return {type, {}, 0}; }
    static NrbfMemberType SystemClass(std::string name) {
        return {nrbf::BinaryType::SystemClass, std::move(name), 0};
    }
    static NrbfMemberType Class(std::string name, int32_t libraryId) {
        return {nrbf::BinaryType::Class, std::move(name), libraryId};
    }
};

// A class's metadata: written once with its first object, shared by later ones.
struct NrbfClass {
    std::string name;
    // Absent for the platform's own classes, which the format records without a library.
    std::optional<int32_t> libraryId;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
};

// A member or array slot: nothing, an Int32, or the id of another object. Objects written
// inline (value types, strings) are stored in the graph too and read as references here.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Int32, Reference };
    Kind kind = Kind::Null;
    int32_t number = 0; // the Int32, or the object id

    static NrbfValue Null() { return {}; }
    static NrbfValue Int(int32_t value) { return {Kind::Int32, value}; }
    static NrbfValue Reference(int32_t id) { return {Kind::Reference, id}; }
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    std::shared_ptr<const NrbfClass> classInfo; // Class
    std::string elementClass;                   // Array: the class of its elements
    std::vector<NrbfValue> values;              // Class: members in declared order; Array: slots
    std::string text;                           // String
};

struct NrbfGraph {
    int32_t rootId = 0;
    std::map<int32_t, std::string> libraries;
    std::map<int32_t, NrbfObject> objects;

    const NrbfObject* Find(int32_t id) const {
        const auto found = objects.find(id);
        return found == objects.end() ? nullptr : &found->second;
    }
};

} // namespace rivulet::game
