#pragma once
// The save file for the progress [[2, -1]] (one chapter: level 0 with two stars, level 1
// open), written out by hand from the rules of the binary object format rather than by our
// writer, so that the writer and reader are checked against the format and not against
// each other. The bytes are what the platform's standard binary serializer writes for the
// same classes (checked by the Mono peer test).
//
// Conventions of the format used below: integers are 32-bit little-endian; a string is its
// UTF-8 length in 7-bit groups (one byte for every string here, all shorter than 128)
// followed by its bytes; every record starts with its kind byte.
//
// Objects are written breadth first, in the order they are first referred to, and take
// ids in that order: the root Saves is 1, the library 2, the chapter list 3, its backing
// array 4, the chapter's LevelsData 5, its state list 6, the name string 7, the state
// array 8. Level states are boxed enum values, written in place with negative ids -9 to
// -12. A list grown by adding one item at a time has capacity 4 for up to four items, so
// both arrays have four slots: the chapter array's spare slots are null, the state
// array's hold the value 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game::golden {

inline constexpr std::string_view kLibrary = "Rivulet, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

inline std::string I32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

inline std::string Str(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

inline std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

inline std::string ListOf(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + std::string(kLibrary) + "]]";
}

struct SaveBytes {
    std::string bytes;
    std::vector<size_t> recordStarts; // offset of every record's kind byte

    void Record(const std::string& piece) {
        recordStarts.push_back(bytes.size());
        bytes += piece;
    }
    // Bytes that continue the record before (member values that are not records).
    void Values(const std::string& piece) { bytes += piece; }
};

inline SaveBytes TwoStarsThenOpen() {
    SaveBytes save;
    // SerializedStreamHeader (0): root id 1, no header object (-1), format version 1.0.
    save.Record(Byte(0x00) + I32(1) + I32(-1) + I32(1) + I32(0));
    // BinaryLibrary (12): library 2 holds the progress classes.
    save.Record(Byte(0x0C) + I32(2) + Str(kLibrary));
    // ClassWithMembersAndTypes (5): object 1, class Saves, one member ChaptersData of type
    // SystemClass (3) List<LevelsData>; the class lives in library 2.
    save.Record(Byte(0x05) + I32(1) + Str("Saves") + I32(1) + Str("ChaptersData") + Byte(0x03) +
                Str(ListOf("LevelsData")) + I32(2));
    //   ChaptersData: MemberReference (9) to object 3.
    save.Record(Byte(0x09) + I32(3));
    // SystemClassWithMembersAndTypes (4): object 3, List<LevelsData>, members _items (Class
    // (4) "LevelsData[]" of library 2), _size and _version (Primitive (0) Int32 (8)).
    save.Record(Byte(0x04) + I32(3) + Str(ListOf("LevelsData")) + I32(3) + Str("_items") + Str("_size") +
                Str("_version") + Byte(0x04) + Byte(0x00) + Byte(0x00) + Str("LevelsData[]") + I32(2) +
                Byte(0x08) + Byte(0x08));
    //   _items: reference to object 4.
    save.Record(Byte(0x09) + I32(4));
    //   _size 1, _version 1 (one item added).
    save.Values(I32(1) + I32(1));
    // BinaryArray (7): object 4, Single (0), rank 1, length 4, elements of Class (4)
    // LevelsData in library 2.
    save.Record(Byte(0x07) + I32(4) + Byte(0x00) + I32(1) + I32(4) + Byte(0x04) + Str("LevelsData") + I32(2));
    //   slot 0: reference to object 5; slots 1 to 3: ObjectNullMultiple256 (13) of 3.
    save.Record(Byte(0x09) + I32(5));
    save.Record(Byte(0x0D) + Byte(3));
    // ClassWithMembersAndTypes (5): object 5, LevelsData, members LevelsState (SystemClass
    // List<LevelStateEnum>) and name (String (1)), library 2.
    save.Record(Byte(0x05) + I32(5) + Str("LevelsData") + I32(2) + Str("LevelsState") + Str("name") +
                Byte(0x03) + Byte(0x01) + Str(ListOf("LevelStateEnum")) + I32(2));
    //   LevelsState: reference to object 6.
    save.Record(Byte(0x09) + I32(6));
    //   name: BinaryObjectString (6), object 7, the empty string.
    save.Record(Byte(0x06) + I32(7) + Str(""));
    // SystemClassWithMembersAndTypes (4): object 6, List<LevelStateEnum>, members as above
    // with _items of Class "LevelStateEnum[]".
    save.Record(Byte(0x04) + I32(6) + Str(ListOf("LevelStateEnum")) + I32(3) + Str("_items") + Str("_size") +
                Str("_version") + Byte(0x04) + Byte(0x00) + Byte(0x00) + Str("LevelStateEnum[]") + I32(2) +
                Byte(0x08) + Byte(0x08));
    //   _items: reference to object 8; _size 2, _version 2.
    save.Record(Byte(0x09) + I32(8));
    save.Values(I32(2) + I32(2));
    // BinaryArray (7): object 8, four slots of Class LevelStateEnum in library 2.
    save.Record(Byte(0x07) + I32(8) + Byte(0x00) + I32(1) + I32(4) + Byte(0x04) + Str("LevelStateEnum") +
                I32(2));
    //   slot 0: the first boxed LevelStateEnum carries its class: object -9, one member
    //   value__ of Primitive Int32, library 2; value 2 (TwoStars).
    save.Record(Byte(0x05) + I32(-9) + Str("LevelStateEnum") + I32(1) + Str("value__") + Byte(0x00) +
                Byte(0x08) + I32(2));
    save.Values(I32(2));
    //   slots 1 to 3: ClassWithId (1) naming the class of object -9; values -1 (Open), 0, 0.
    save.Record(Byte(0x01) + I32(-10) + I32(-9));
    save.Values(I32(-1));
    save.Record(Byte(0x01) + I32(-11) + I32(-9));
    save.Values(I32(0));
    save.Record(Byte(0x01) + I32(-12) + I32(-9));
    save.Values(I32(0));
    // MessageEnd (11).
    save.Record(Byte(0x0B));
    return save;
}

} // namespace rivulet::game::golden
