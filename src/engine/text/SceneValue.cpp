#include "engine/text/SceneValue.h"

#include <cerrno>
#include <cstdlib>

#include "engine/text/Utf8.h"

namespace Quarn::Engine {

namespace {
constexpr int kMaxDepth = 256;
}

class SceneParser {
public:
    explicit SceneParser(std::string_view text) : s_(text) {}

    SceneValue ParseDocument() {
        SkipSpace();
        SceneValue root = ParseValue(0);
        SkipSpace();
        if (pos_ < s_.size()) Fail("unexpected text after the end of the document");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1, col = 1;
        for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw SceneSyntaxError(line, col, what);
    }

    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    void Advance() {
        if (s_[pos_] == '\n') ++line_;
        ++pos_;
    }

    void SkipSpace() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                Advance();
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (!AtEnd() && Peek() != '\n') Advance();
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
                std::size_t start = pos_;
                Advance();
                Advance();
                while (!AtEnd() && !(Peek() == '*' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/'))
                    Advance();
                if (AtEnd()) {
                    pos_ = start;
                    Fail("unterminated comment");
                }
                Advance();
                Advance();
            } else {
                break;
            }
        }
    }

    void Expect(char c, const char* what) {
        if (Peek() != c) Fail(std::string("expected ") + what);
        Advance();
    }

    SceneValue ParseValue(int depth) {
        if (depth > kMaxDepth) Fail("nesting too deep");
        SceneValue n;
        n.line_ = line_;
        char c = Peek();
        if (c == '{') {
            n.kind_ = SceneValue::Kind::Object;
            Advance();
            SkipSpace();
            if (Peek() == '}') {
                Advance();
                return n;
            }
            for (;;) {
                SkipSpace();
                if (Peek() != '"') Fail("expected a member name in double quotes");
                std::string key = ParseString();
                for (const auto& m : n.members_) {
                    if (m.first == key) Fail("member \"" + key + "\" is given twice");
                }
                SkipSpace();
                Expect(':', "':' after a member name");
                SkipSpace();
                n.members_.emplace_back(std::move(key), ParseValue(depth + 1));
                SkipSpace();
                if (Peek() == ',') {
                    Advance();
                    SkipSpace();
                    if (Peek() == '}') {  // a trailing comma is allowed in hand-written data
                        Advance();
                        return n;
                    }
                    continue;
                }
                Expect('}', "',' or '}'");
                return n;
            }
        }
        if (c == '[') {
            n.kind_ = SceneValue::Kind::Array;
            Advance();
            SkipSpace();
            if (Peek() == ']') {
                Advance();
                return n;
            }
            for (;;) {
                SkipSpace();
                n.items_.push_back(ParseValue(depth + 1));
                SkipSpace();
                if (Peek() == ',') {
                    Advance();
                    SkipSpace();
                    if (Peek() == ']') {
                        Advance();
                        return n;
                    }
                    continue;
                }
                Expect(']', "',' or ']'");
                return n;
            }
        }
        if (c == '"') {
            n.kind_ = SceneValue::Kind::String;
            n.text_ = ParseString();
            return n;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(n);
        if (Word("true")) {
            n.kind_ = SceneValue::Kind::Bool;
            n.bool_ = true;
            return n;
        }
        if (Word("false")) {
            n.kind_ = SceneValue::Kind::Bool;
            return n;
        }
        if (Word("null")) return n;
        if (AtEnd()) Fail("unexpected end of the document");
        Fail(std::string("unexpected character '") + c + "'");
    }

    bool Word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    SceneValue& ParseNumber(SceneValue& n) {
        std::size_t start = pos_;
        if (Peek() == '-') Advance();
        if (!(Peek() >= '0' && Peek() <= '9')) Fail("expected a digit");
        bool integer = true;
        while (Peek() >= '0' && Peek() <= '9') Advance();
        if (Peek() == '.') {
            integer = false;
            Advance();
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("expected a digit after '.'");
            while (Peek() >= '0' && Peek() <= '9') Advance();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integer = false;
            Advance();
            if (Peek() == '+' || Peek() == '-') Advance();
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("expected a digit in the exponent");
            while (Peek() >= '0' && Peek() <= '9') Advance();
        }
        std::string digits(s_.substr(start, pos_ - start));
        errno = 0;
        n.kind_ = SceneValue::Kind::Number;
        n.number_ = std::strtod(digits.c_str(), nullptr);
        n.integer_ = integer;
        if (errno == ERANGE) {
            pos_ = start;
            Fail("number out of range");
        }
        return n;
    }

    unsigned Hex4() {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = Peek();
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
            Advance();
        }
        return v;
    }

    std::string ParseString() {
        Advance();  // opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("unterminated text");
            char c = Peek();
            if (c == '"') {
                Advance();
                return out;
            }
            if (c == '\n') Fail("line break inside a text");
            if (c != '\\') {
                out += c;
                Advance();
                continue;
            }
            Advance();
            char e = Peek();
            if (AtEnd()) Fail("unterminated text");
            Advance();
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        if (!Word("\\u")) Fail("unpaired surrogate in \\u escape");
                        unsigned lo = Hex4();
                        if (lo < 0xDC00 || lo >= 0xE000) Fail("unpaired surrogate in \\u escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        Fail("unpaired surrogate in \\u escape");
                    }
                    AppendUtf8(out, static_cast<char32_t>(cp));
                    break;
                }
                default:
                    Fail(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

SceneValue SceneValue::Parse(std::string_view text) {
    return SceneParser(text).ParseDocument();
}

const SceneValue* SceneValue::Get(std::string_view name) const {
    for (const auto& m : members_) {
        if (m.first == name) return &m.second;
    }
    return nullptr;
}

std::string_view SceneValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

}  // namespace Quarn::Engine
