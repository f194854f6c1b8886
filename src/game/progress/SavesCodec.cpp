/*
 * Turns a Saves value into a binary object graph and back. Encoding uses one SavesEncoder per
 * call, which writes the root and then drains a queue of jobs, where writing one object queues the
 * objects its members refer to; the shared id counter makes the order of calls part of the output.
 * Decoding lets NrbfReader build a graph, which SavesBinder walks from the root, checking kinds,
 * classes and member names as it goes. A failed check throws NotProgress, which Decode catches and
 * returns as an Error.
 */
#include "game/progress/SavesCodec.h"

#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "game/progress/ProgressValidation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <initializer_list>
#include <map>

namespace rivulet::game {

using nrbf::BinaryType;

namespace {

// These names go into the file and are compared on reading, so they must stay as they are even if
// the C++ types are renamed.
constexpr std::string_view kSaves = "Saves";
constexpr std::string_view kLevelsData = "LevelsData";
constexpr std::string_view kLevelStateEnum = "LevelStateEnum";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

std::string ListClassName(std::string_view element, std::string_view library) {
    return std::string(kListPrefix) + std::string(element) + ", " + std::string(library) + "]]";
}

// A List<element> of any library; nested generic arguments are not progress classes.
bool IsListOf(std::string_view className, std::string_view element) {
    // The trailing comma ends the element name, so a longer name that merely begins with
    // LevelsData does not match.
    const std::string prefix = std::string(kListPrefix) + std::string(element) + ",";
    if (!className.starts_with(prefix) || !className.ends_with("]]")) return false;
    // The prefix ends in a comma and so cannot overlap the closing brackets, which keeps this
    // length from going below zero. A bracket left in the library part means a further or nested
    // type argument.
    const std::string_view library = className.substr(prefix.size(), className.size() - prefix.size() - 2);
    return library.find_first_of("[]") == std::string_view::npos;
}

// What a list built by adding one element at a time has allocated.
int32_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    // bit_ceil rounds up to a power of two: 3 elements give 4, 5 give 8, and 8 stay at 8.
    return static_cast<int32_t>(std::max<size_t>(4, std::bit_ceil(count)));
}

// ---- Writing -------------------------------------------------------------------------

// Objects are written breadth first: each object's members refer to objects that are
// written after it, in the order they were referred to, as the serializer's queue does.
// Ids are handed out in that same order; value-type objects (the boxed level states) are
// written in place and take negative ids.
class SavesEncoder {
public:
    explicit SavesEncoder(std::string_view libraryName) : library_(libraryName) {}

    // Good for one call per encoder, as ids, strings and class metadata are not reset. The root
    // takes id 1 and the library id 2, so the first queued object gets 3. The root is written
    // directly, not through the queue, because the header needs its id before any object is
    // written.
    std::string Encode(const Saves& saves) {
        const int32_t rootId = NextId();
        libraryId_ = NextId();
        out_.Header(rootId);
        out_.Library(libraryId_, library_);
        BeginObject(Kind::Saves, rootId);
        if (saves.ChaptersData)
            out_.Reference(Schedule({Kind::ChaptersList, 0, &*saves.ChaptersData, nullptr}));
        else
            out_.Nulls(1);
        while (!queue_.empty()) {
            const Job job = queue_.front();
            queue_.pop_front();
            Write(job);
        }
        out_.MessageEnd();
        return out_.Take();
    }

private:
    enum class Kind { Saves, ChaptersList, ChaptersArray, Chapter, StatesList, StatesArray, State };
    // The pointers borrow from the Saves passed to Encode, which empties the queue before it
    // returns. The list and array of chapters use chapters, the other queued kinds use chapter,
    // and the unused pointer is null.
    struct Job {
        Kind kind;
        // Given as 0 in the job literals; Schedule puts in the real id.
        int32_t id;
        const ChaptersList* chapters;
        const LevelsData* chapter;
    };

    void Write(const Job& job) {
        switch (job.kind) {
        case Kind::ChaptersList:
            BeginObject(Kind::ChaptersList, job.id);
            // The values must follow the member order ClassOf gives for lists: _items, _size,
            // _version.
            out_.Reference(Schedule({Kind::ChaptersArray, 0, job.chapters, nullptr}));
            WriteCounts(job.chapters->size());
            break;
        case Kind::ChaptersArray:
            WriteChaptersArray(job);
            break;
        case Kind::Chapter:
            BeginObject(Kind::Chapter, job.id);
            // The list takes its id before the name does, as LevelsState comes before name in
            // ClassOf; swapping the two calls would change the ids and put the values under the
            // wrong members.
            out_.Reference(Schedule({Kind::StatesList, 0, nullptr, job.chapter}));
            WriteString(job.chapter->name);
            break;
        case Kind::StatesList:
            BeginObject(Kind::StatesList, job.id);
            out_.Reference(Schedule({Kind::StatesArray, 0, nullptr, job.chapter}));
            WriteCounts(job.chapter->LevelsState.size());
            break;
        case Kind::StatesArray:
            WriteStatesArray(job);
            break;
        // Never queued: Encode writes the root itself and WriteStatesArray writes states in place.
        case Kind::Saves:
        case Kind::State:
            break;
        }
    }

    void WriteChaptersArray(const Job& job) {
        const ChaptersList& chapters = *job.chapters;
        const int32_t capacity = ListCapacity(chapters.size());
        out_.ArrayOfClass(job.id, capacity, kLevelsData, libraryId_);
        for (const LevelsData& chapter : chapters)
            out_.Reference(Schedule({Kind::Chapter, 0, nullptr, &chapter}));
        // Fills the backing array up to its capacity: 5 chapters have capacity 8, so 3 nulls
        // follow.
        out_.Nulls(capacity - static_cast<int32_t>(chapters.size()));
    }

    // A value type's array has no empty slots: the unused ones hold the value 0.
    void WriteStatesArray(const Job& job) {
        const std::vector<LevelStateEnum>& states = job.chapter->LevelsState;
        const int32_t capacity = ListCapacity(states.size());
        out_.ArrayOfClass(job.id, capacity, kLevelStateEnum, libraryId_);
        for (int32_t slot = 0; slot < capacity; ++slot) {
            // Padding slots are complete objects and take an id as well, so 5 states use up 8 ids.
            BeginObject(Kind::State, -NextId());
            out_.Int32(static_cast<size_t>(slot) < states.size() ? static_cast<int32_t>(states[slot]) : 0);
        }
    }

    // _size, then _version: a list grown by adding has been modified once per element.
    void WriteCounts(size_t count) {
        out_.Int32(static_cast<int32_t>(count));
        out_.Int32(static_cast<int32_t>(count));
    }

    // Equal strings are one object; looking one up again still uses up an id.
    void WriteString(const std::string& text) {
        // Taken before the lookup on purpose. With two chapters both named A, the first name gets
        // id 8; the second spends id 10 but refers to 8, and the next object queued gets 11.
        const int32_t id = NextId();
        if (const auto known = strings_.find(text); known != strings_.end()) {
            out_.Reference(known->second);
            return;
        }
        strings_.emplace(text, id);
        out_.String(id, text);
    }

    // The first object of a kind carries the full class description, and its id becomes the
    // metadata id that later ones point to. No member values are written here, so the caller must
    // write them next, in ClassOf's order.
    void BeginObject(Kind kind, int32_t id) {
        std::optional<int32_t>& metadataId = metadataIds_[static_cast<size_t>(kind)];
        if (metadataId) {
            out_.ClassWithId(id, *metadataId);
            return;
        }
        metadataId = id;
        out_.Class(id, ClassOf(kind));
    }

    NrbfClass ClassOf(Kind kind) const {
        // The list class itself has no library id; its library appears only inside the class name.
        // ListItems relies on the same distinction when reading.
        const auto list = [&](std::string_view element) {
            return NrbfClass{ListClassName(element, library_),
                             std::nullopt,
                             {"_items", "_size", "_version"},
                             {NrbfMemberType::Class(std::string(element) + "[]", libraryId_),
                              NrbfMemberType::Of(BinaryType::Primitive),
                              NrbfMemberType::Of(BinaryType::Primitive)}};
        };
        switch (kind) {
        case Kind::Saves:
            return {std::string(kSaves),
                    libraryId_,
                    {"ChaptersData"},
                    {NrbfMemberType::SystemClass(ListClassName(kLevelsData, library_))}};
        case Kind::ChaptersList:
            return list(kLevelsData);
        case Kind::Chapter:
            return {std::string(kLevelsData),
                    libraryId_,
                    {"LevelsState", "name"},
                    {NrbfMemberType::SystemClass(ListClassName(kLevelStateEnum, library_)),
                     NrbfMemberType::Of(BinaryType::String)}};
        case Kind::StatesList:
            return list(kLevelStateEnum);
        case Kind::State:
            return {std::string(kLevelStateEnum),
                    libraryId_,
                    {"value__"},
                    {NrbfMemberType::Of(BinaryType::Primitive)}};
        // Arrays are written through ArrayOfClass and never reach BeginObject, so they have no
        // class to describe.
        case Kind::ChaptersArray:
        case Kind::StatesArray:
            break;
        }
        return {};
    }

    // Fixes the id when the object is referred to, not when it is written, so the reference can go
    // out ahead of its object.
    int32_t Schedule(Job job) {
        job.id = NextId();
        queue_.push_back(job);
        return job.id;
    }

    int32_t NextId() { return nextId_++; }

    std::string library_;
    NrbfWriter out_;
    int32_t nextId_ = 1;
    int32_t libraryId_ = 0;
    std::deque<Job> queue_;
    std::map<std::string, int32_t> strings_;
    // One slot per Kind, indexed by its value, so a new Kind needs a larger array.
    std::array<std::optional<int32_t>, 7> metadataIds_{};
};

// ---- Reading -------------------------------------------------------------------------

struct NotProgress {
    std::string message;
};

// Turns a checked graph into progress, one expected class at a time; `field` names the
// place in the progress that each step reads, for the error message.
class SavesBinder {
public:
    // Keeps a reference, so the graph must outlive the binder.
    explicit SavesBinder(const NrbfGraph& graph) : graph_(graph) {}

    Saves Bind() const {
        // Covers the whole graph, so an object of another class fails the file even if the root
        // does not lead to it.
        RequireOnlyProgressClasses();
        const NrbfObject& root = *graph_.Find(graph_.rootId);
        RequireClass(root, kSaves, true, {"ChaptersData"}, "the root object");
        Saves saves;
        const NrbfValue& list = Member(root, "ChaptersData");
        // Null is handled here because ListItems treats it as a failure, which is what happens to
        // a null LevelsState.
        if (list.kind == NrbfValue::Kind::Null) return saves;
        const std::vector<NrbfValue> items = ListItems(list, kLevelsData, "ChaptersData");
        // An empty list becomes an absent one, so a Saves holding an empty ChaptersList comes back
        // from Encode and Decode without it.
        if (items.empty()) return saves;
        ChaptersList chapters;
        for (size_t i = 0; i < items.size(); ++i)
            chapters.push_back(BindChapter(items[i], "ChaptersData[" + std::to_string(i) + "]"));
        if (auto problem = ProgressValidation::CheckCounts(chapters, "ChaptersData")) Fail(*problem);
        saves.ChaptersData = std::move(chapters);
        return saves;
    }

private:
    LevelsData BindChapter(const NrbfValue& value, const std::string& field) const {
        const NrbfObject& object = ObjectAt(value, field);
        RequireClass(object, kLevelsData, true, {"LevelsState", "name"}, field);
        LevelsData chapter;
        const std::string statesField = field + ".LevelsState";
        const std::vector<NrbfValue> states =
            ListItems(Member(object, "LevelsState"), kLevelStateEnum, statesField);
        for (size_t i = 0; i < states.size(); ++i)
            chapter.LevelsState.push_back(BindState(states[i], statesField + "[" + std::to_string(i) + "]"));
        chapter.name = BindName(Member(object, "name"), field + ".name");
        return chapter;
    }

    LevelStateEnum BindState(const NrbfValue& value, const std::string& field) const {
        const NrbfObject& object = ObjectAt(value, field);
        RequireClass(object, kLevelStateEnum, true, {"value__"}, field);
        const NrbfValue& number = Member(object, "value__");
        if (number.kind != NrbfValue::Kind::Int32) Fail(field + " has no value");
        // Checked before the cast, so a number that IsLevelState refuses never becomes a
        // LevelStateEnum.
        if (!ProgressValidation::IsLevelState(number.number))
            Fail(field + ": " + std::to_string(number.number) + " is not a level state");
        return static_cast<LevelStateEnum>(number.number);
    }

    std::string BindName(const NrbfValue& value, const std::string& field) const {
        // Null and empty names become the same value; encoding again writes an empty string
        // object.
        if (value.kind == NrbfValue::Kind::Null) return "";
        const NrbfObject& object = ObjectAt(value, field);
        if (object.kind != NrbfObject::Kind::String) Fail(field + " is not a string");
        return object.text;
    }

    // The first _size slots of a list's backing array.
    std::vector<NrbfValue> ListItems(const NrbfValue& value, std::string_view element,
                                     const std::string& field) const {
        if (value.kind == NrbfValue::Kind::Null) Fail(field + " is null");
        const NrbfObject& list = ObjectAt(value, field);
        // The kind test comes first so that classInfo is read only for class objects.
        if (list.kind != NrbfObject::Kind::Class || !IsListOf(list.classInfo->name, element) ||
            list.classInfo->libraryId)
            Fail(field + " is not a list of " + std::string(element));
        RequireMembers(list, {"_items", "_size", "_version"}, field);
        const NrbfValue& size = Member(list, "_size");
        if (size.kind != NrbfValue::Kind::Int32 || Member(list, "_version").kind != NrbfValue::Kind::Int32)
            Fail(field + " has no count");
        const NrbfObject& items = ObjectAt(Member(list, "_items"), field + "._items");
        if (items.kind != NrbfObject::Kind::Array || items.elementClass != element)
            Fail(field + "._items is not an array of " + std::string(element));
        // Slots past _size are spare capacity and are dropped: _size 3 in an array of 4 yields 3
        // items, while 5 or -1 fails. The end iterator below depends on this bound.
        if (size.number < 0 || static_cast<size_t>(size.number) > items.values.size())
            Fail(field + " counts " + std::to_string(size.number) + " items in an array of " +
                 std::to_string(items.values.size()));
        return {items.values.begin(), items.values.begin() + size.number};
    }

    // Declared types count too: a graph that names any other class is not progress, even
    // where that class is never instantiated.
    void RequireOnlyProgressClasses() const {
        for (const auto& [id, object] : graph_.objects) {
            const std::string where = "object " + std::to_string(id);
            if (object.kind == NrbfObject::Kind::Array) RequireProgressType(object.elementClass, where);
            if (object.kind != NrbfObject::Kind::Class) continue;
            RequireProgressType(object.classInfo->name, where);
            for (const NrbfMemberType& member : object.classInfo->memberTypes)
                if (member.type == BinaryType::SystemClass || member.type == BinaryType::Class)
                    RequireProgressType(member.className, where);
        }
    }

    static void RequireProgressType(const std::string& name, const std::string& where) {
        const auto isProgressClass = [](std::string_view type) {
            return type == kSaves || type == kLevelsData || type == kLevelStateEnum ||
                   IsListOf(type, kLevelsData) || IsListOf(type, kLevelStateEnum);
        };
        // Strips one array suffix: LevelsData[] is tested as LevelsData, while LevelsData[][]
        // still ends in brackets and is refused.
        const std::string_view element =
            std::string_view(name).substr(0, name.ends_with("[]") ? name.size() - 2 : name.size());
        if (!isProgressClass(element))
            Fail(where + " is of class " + name + ", which is not a progress class");
    }

    void RequireClass(const NrbfObject& object, std::string_view name, bool libraryClass,
                      std::initializer_list<std::string_view> members, const std::string& field) const {
        // Compares whether a library id is present, not which library it names.
        if (object.kind != NrbfObject::Kind::Class || object.classInfo->name != name ||
            object.classInfo->libraryId.has_value() != libraryClass)
            Fail(field + " is not a " + std::string(name));
        RequireMembers(object, members, field);
    }

    // Exactly these members, in any order.
    void RequireMembers(const NrbfObject& object, std::initializer_list<std::string_view> members,
                        const std::string& field) const {
        const std::vector<std::string>& names = object.classInfo->memberNames;
        // Equal counts plus one occurrence of each expected name leave no room for extras: _items,
        // _items, _size has three names but fails because _items occurs twice.
        const bool exact =
            names.size() == members.size() && std::all_of(members.begin(), members.end(), [&](auto m) {
                return std::count(names.begin(), names.end(), m) == 1;
            });
        if (!exact) Fail(field + " (" + object.classInfo->name + ") does not have the members of its class");
    }

    // Precondition: RequireMembers has passed for this object. The name is then sure to be found,
    // and its position in memberNames is also its position in values.
    static const NrbfValue& Member(const NrbfObject& object, std::string_view name) {
        const std::vector<std::string>& names = object.classInfo->memberNames;
        return object
            .values[static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
    }

    const NrbfObject& ObjectAt(const NrbfValue& value, const std::string& field) const {
        if (value.kind != NrbfValue::Kind::Reference) Fail(field + " is not an object");
        return *graph_.Find(value.number); // the reader has checked every reference
    }

    // Abandons the whole Bind from any depth, so code after a failed check never runs and needs no
    // else.
    [[noreturn]] static void Fail(const std::string& message) { throw NotProgress{message}; }

    const NrbfGraph& graph_;
};

} // namespace

std::string SavesCodec::Encode(const Saves& saves, std::string_view libraryName) {
    return SavesEncoder(libraryName).Encode(saves);
}

engine::Result<Saves> SavesCodec::Decode(std::string_view bytes) {
    engine::Result<NrbfGraph> graph = NrbfReader::Read(bytes);
    if (!graph) return graph.error();
    // The reader reports failure through its Result and the binder by throwing, so only Bind needs
    // the try.
    try {
        return SavesBinder(graph.value()).Bind();
    } catch (const NotProgress& problem) {
        return engine::Error{problem.message};
    }
}

} // namespace rivulet::game
