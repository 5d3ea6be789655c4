#pragma once
// The parsed form of a scene data file: JSON with // and /* */ comments, where every value
// remembers the line it starts on so that load errors can point at it. Object members keep
// their written order; a repeated member name is an error.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quarn::Engine {

class SceneValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsInteger() const { return kind_ == Kind::Number && integer_; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return bool_; }
    double AsNumber() const { return number_; }
    const std::string& AsString() const { return text_; }
    const std::vector<SceneValue>& Items() const { return items_; }
    const std::vector<std::pair<std::string, SceneValue>>& Members() const { return members_; }
    // A member by name, or null when absent (or when this is not an object).
    const SceneValue* Get(std::string_view name) const;

    static std::string_view KindName(Kind kind);

    // Parses a whole text; throws SceneSyntaxError naming the line and column.
    static SceneValue Parse(std::string_view text);

private:
    friend class SceneParser;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integer_ = false;
    int line_ = 0;
    double number_ = 0;
    std::string text_;
    std::vector<SceneValue> items_;
    std::vector<std::pair<std::string, SceneValue>> members_;
};

struct SceneSyntaxError : std::runtime_error {
    SceneSyntaxError(int line_, int column_, const std::string& what)
        : std::runtime_error(what), line(line_), column(column_) {}
    int line, column;
};

}  // namespace Quarn::Engine
