#pragma once
// The parsed form of a scene data file: JSON with // and /* */ comments, where every value
// remembers the line it starts on so that load errors can point at it. Object members keep
// their written order; a repeated member name is an error.
//
// A parsed text is a SceneDocument: its root value, owning the text itself and one arena that
// holds every value of it. Values are small handles into that storage (texts are views into
// the text, or into the arena when they had escapes; numbers are held inline), so they are
// valid for as long as their document lives, and moving the document keeps them valid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quarn::Engine {

// The bounds of one text; passing one is a syntax error. (The bounds of loading scene files,
// across the templates they include, are SceneLimits in engine/scene/Scene.h.)
struct SceneTextLimits {
    // Lists and objects inside one another.
    static constexpr int kNesting = 256;
    // Items of one list, members of one object, bytes of one text value.
    static constexpr std::size_t kValueSize = (std::size_t{1} << 28) - 1;
    // Bytes of the whole text, so that its lines and columns count in 32 bits.
    static constexpr std::size_t kTextBytes = 0x7fffffff;
};

struct SceneMember;

class SceneValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return static_cast<Kind>(sizeKind_ & kKindMask); }
    int line() const { return static_cast<int>(line_); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsNumber() const { return kind() == Kind::Number; }
    bool IsInteger() const { return IsNumber() && (sizeKind_ & kIntegerBit); }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const { return IsBool() && bool_; }
    double AsNumber() const { return IsNumber() ? number_ : 0; }
    // The text, as a view into the document (empty when this is not a text).
    std::string_view Text() const {
        return IsString() ? std::string_view(text_, Size()) : std::string_view();
    }
    // The text as a copy of its own, for keeping beyond the document.
    std::string AsString() const { return std::string(Text()); }
    std::span<const SceneValue> Items() const;
    std::span<const SceneMember> Members() const;
    // A member by name, or null when absent (or when this is not an object).
    const SceneValue* Get(std::string_view name) const;

    static std::string_view KindName(Kind kind);

private:
    friend class SceneParser;
    static constexpr std::uint32_t kKindMask = 0x7, kIntegerBit = 0x8, kSizeShift = 4;
    std::size_t Size() const { return sizeKind_ >> kSizeShift; }

    std::uint32_t line_ = 0;
    // The kind, whether a number is whole, and the length of a text or count of a list.
    std::uint32_t sizeKind_ = 0;
    union {
        double number_ = 0;
        bool bool_;
        const char* text_;
        const SceneValue* items_;
        const SceneMember* members_;
    };
};
static_assert(sizeof(SceneValue) == 16, "values are kept compact: the arena holds many");

struct SceneMember {
    std::string_view name;
    SceneValue value;
};

inline std::span<const SceneValue> SceneValue::Items() const {
    if (!IsArray()) return {};
    return {items_, Size()};
}
inline std::span<const SceneMember> SceneValue::Members() const {
    if (!IsObject()) return {};
    return {members_, Size()};
}

// A parsed text: the root value, and the storage all of its values point into.
class SceneDocument : public SceneValue {
public:
    // Parses a whole text, taking it over; throws SceneSyntaxError naming the line and column.
    static SceneDocument Parse(std::string text);
    SceneDocument();
    SceneDocument(SceneDocument&&) noexcept;
    SceneDocument& operator=(SceneDocument&&) noexcept;
    ~SceneDocument();

private:
    friend class SceneParser;
    struct Storage;
    std::unique_ptr<Storage> storage_;
};

struct SceneSyntaxError : std::runtime_error {
    SceneSyntaxError(int line_, int column_, const std::string& what)
        : std::runtime_error(what), line(line_), column(column_) {}
    int line, column;
};

}  // namespace Quarn::Engine
