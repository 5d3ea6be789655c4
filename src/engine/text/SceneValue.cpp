/*
 * Parses a JSON-like text in one pass by recursive descent and keeps the result as a tree of small
 * handles. SceneDocument::Parse moves the text into heap storage, runs a SceneParser over it and
 * copies the root handle into the document. The parser's methods for values start with pos_ on the
 * first character of their piece and leave it just past the last, so callers skip the space
 * between. Finished lists, objects and decoded texts go into the arena, children before their
 * parents. A fault throws SceneSyntaxError, and the half-built storage is released on the way out.
 */
#include "engine/text/SceneValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/text/Utf8.h"

namespace Quarn::Engine {

namespace {
// Hands out memory in blocks that grow as the document does; nothing is freed until the
// whole arena is. Everything it holds is trivially copyable and needs at most 8-byte alignment.
class Arena {
public:
    template <class T>
    const T* Copy(const T* from, std::size_t count) {
        // An empty list or object gets a null pointer and takes no arena space; its size of 0
        // keeps readers from following it.
        if (count == 0) return nullptr;
        void* to = Allocate(count * sizeof(T));
        std::memcpy(to, from, count * sizeof(T));
        return static_cast<const T*>(to);
    }

private:
    static constexpr std::size_t kFirstBlock = 1024, kLargestBlock = 1 << 20;

    // Cuts the next piece from the current block. Sizes are rounded up to a multiple of 8, so 13
    // becomes 16 and next_ stays aligned for the piece after it.
    void* Allocate(std::size_t bytes) {
        bytes = (bytes + 7) & ~std::size_t{7};
        if (bytes > left_) {
            // A large piece gets a block of its own, so the current one is not cut short.
            if (bytes > nextBlock_ / 2) return NewBlock(bytes);
            // The tail of the old block is given up. With nextBlock_ at 1024, a 600-byte piece
            // would have got its own block above, while a 512-byte one opens a shared block,
            // leaves 512 bytes in it and sets the next size to 2048.
            next_ = NewBlock(nextBlock_);
            left_ = nextBlock_;
            nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
        }
        std::byte* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }
    std::byte* NewBlock(std::size_t bytes) {
        blocks_.emplace_back(new std::byte[bytes]);
        return blocks_.back().get();
    }

    // Growing this vector moves only the pointers, so pieces already handed out keep their
    // address.
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0, nextBlock_ = kFirstBlock;
};

// Objects up to this size are checked for a repeated name by comparing with each member;
// larger ones keep a set of their names, so the check stays linear in the member count.
constexpr std::size_t kScannedMembers = 16;
}  // namespace

// Kept on the heap so that moving a document leaves the text where it is. A string held directly
// in the document could store a short text inside itself, and views of it would break with the
// move.
struct SceneDocument::Storage {
    std::string text;
    Arena arena;
};

SceneDocument::SceneDocument() = default;
// The source of a move still has a copy of the root handle but owns nothing, so its values last
// only as long as the new owner.
SceneDocument::SceneDocument(SceneDocument&&) noexcept = default;
// Frees the storage the target had before, which ends the handles taken from it.
SceneDocument& SceneDocument::operator=(SceneDocument&&) noexcept = default;
SceneDocument::~SceneDocument() = default;

class SceneParser {
public:
    SceneParser(std::string_view text, Arena& arena) : s_(text), arena_(arena) {}

    SceneValue ParseDocument() {
        // Checked before any scanning, so that the int line and column counters cannot overflow.
        if (s_.size() > SceneTextLimits::kTextBytes) {
            throw SceneSyntaxError(1, 1,
                                   "the text is too large (" + std::to_string(s_.size()) +
                                       " bytes, at most " +
                                       std::to_string(SceneTextLimits::kTextBytes) + ")");
        }
        SkipSpace();
        SceneValue root = ParseValue(0);
        SkipSpace();
        if (pos_ < s_.size()) Fail("unexpected text after the end of the document");
        return root;
    }

private:
    // Counts line and column afresh from the start up to pos_, so a caller can set pos_ back to
    // choose the place that is reported. The column counts bytes, starting at 1.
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
    // Gives '\0' at the end, so callers can compare without a bounds test. A zero byte in the text
    // looks the same, and AtEnd tells the two apart.
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    // Needs pos_ inside the text. This step keeps line_ right; code that moves pos_ forward
    // without it passes only characters that are not line breaks.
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
                // Both characters of the opener are passed first, so that its star cannot count
                // again as part of the closing pair.
                Advance();
                Advance();
                while (!AtEnd() && !(Peek() == '*' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/'))
                    Advance();
                if (AtEnd()) {
                    // Going back makes the error name the opening of the comment instead of the
                    // end of the text.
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

    // sizeKind_ has 28 bits for the size, and a larger one would lose its top bits in Make's
    // shift, so this test has to come before it.
    void CheckSize(SceneValue::Kind kind, std::size_t size) const {
        if (size <= SceneTextLimits::kValueSize) return;
        std::string limit = std::to_string(SceneTextLimits::kValueSize);
        if (kind == SceneValue::Kind::String) Fail("a text of more than " + limit + " bytes");
        if (kind == SceneValue::Kind::Array) Fail("a list of more than " + limit + " items");
        Fail("an object of more than " + limit + " members");
    }

    // Packs size and kind into one word: a list of 3 items gives 3 << 4 | 4 = 52. The line is the
    // one the parser stands on now, so ParseObject and ParseList, which call this after their last
    // line, put their starting line back.
    SceneValue Make(SceneValue::Kind kind, std::size_t size = 0) const {
        CheckSize(kind, size);
        SceneValue n;
        n.line_ = static_cast<std::uint32_t>(line_);
        n.sizeKind_ = static_cast<std::uint32_t>(size << SceneValue::kSizeShift) |
                      static_cast<std::uint32_t>(kind);
        return n;
    }

    // Chooses the kind by the first character. The root has depth 0 and each level adds one; depth
    // 256 still passes and 257 fails, which bounds the recursion and so the stack it uses.
    SceneValue ParseValue(int depth) {
        if (depth > SceneTextLimits::kNesting) Fail("nesting too deep");
        char c = Peek();
        if (c == '{') return ParseObject(depth);
        if (c == '[') return ParseList(depth);
        if (c == '"') {
            int line = line_;
            std::string_view text = ParseText();
            SceneValue n = Make(SceneValue::Kind::String, text.size());
            n.line_ = static_cast<std::uint32_t>(line);
            n.text_ = text.data();
            return n;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber();
        if (Word("true")) {
            SceneValue n = Make(SceneValue::Kind::Bool);
            n.bool_ = true;
            return n;
        }
        if (Word("false")) {
            SceneValue n = Make(SceneValue::Kind::Bool);
            n.bool_ = false;
            return n;
        }
        if (Word("null")) return Make(SceneValue::Kind::Null);
        // Tested before the message below, which would otherwise quote Peek's '\0' as if it stood
        // in the text.
        if (AtEnd()) Fail("unexpected end of the document");
        Fail(std::string("unexpected character '") + c + "'");
    }

    // Members are gathered on a stack shared by all the objects being parsed, and the finished
    // object's run of it is moved into the arena.
    SceneValue ParseObject(int depth) {
        int line = line_;
        Advance();
        // Entries below this index belong to the enclosing objects. A nested object takes its own
        // entries off before it returns, so the size less first is this object's member count.
        const std::size_t first = members_.size();
        std::unordered_set<std::string_view> names;
        SkipSpace();
        if (Peek() != '}') {
            for (;;) {
                SkipSpace();
                if (Peek() != '"') Fail("expected a member name in double quotes");
                std::string_view key = ParseText();
                std::size_t count = members_.size() - first;
                if (count < kScannedMembers) {
                    for (std::size_t i = first; i < members_.size(); ++i) {
                        if (members_[i].name == key) Twice(key);
                    }
                } else {
                    // Filled once, when the 17th name arrives, with the 16 before it; later names
                    // are just inserted. The views stay valid because names lie in the text or in
                    // the arena, not in members_.
                    if (names.empty()) {
                        names.reserve(count * 2);
                        for (std::size_t i = first; i < members_.size(); ++i)
                            names.insert(members_[i].name);
                    }
                    if (!names.insert(key).second) Twice(key);
                }
                SkipSpace();
                Expect(':', "':' after a member name");
                SkipSpace();
                SceneValue value = ParseValue(depth + 1);
                // Pushed only after its value is parsed: a nested object uses the same stack, and
                // its run must not mix with this one.
                members_.push_back(SceneMember{key, value});
                SkipSpace();
                if (Peek() == ',') {
                    Advance();
                    SkipSpace();
                    if (Peek() == '}') break;  // a trailing comma is allowed in hand-written data
                    continue;
                }
                // Expect can only fail here and is called for its message. A brace that is present
                // is passed below, together with that of an empty object.
                if (Peek() != '}') Expect('}', "',' or '}'");
                break;
            }
        }
        Advance();  // the closing brace
        SceneValue n = Make(SceneValue::Kind::Object, members_.size() - first);
        n.line_ = static_cast<std::uint32_t>(line);
        n.members_ = arena_.Copy(members_.data() + first, members_.size() - first);
        members_.resize(first);
        return n;
    }

    [[noreturn]] void Twice(std::string_view key) const {
        Fail("member \"" + std::string(key) + "\" is given twice");
    }

    // Gathers items on items_ the way ParseObject does on members_. For [1,[2,3]] the outer list
    // pushes 1, the inner one starts at index 1, pushes 2 and 3, copies them to the arena and cuts
    // the stack back to 1; its handle is then pushed as the outer list's second item.
    SceneValue ParseList(int depth) {
        int line = line_;
        Advance();
        const std::size_t first = items_.size();
        SkipSpace();
        if (Peek() != ']') {
            for (;;) {
                SkipSpace();
                SceneValue item = ParseValue(depth + 1);
                items_.push_back(item);
                SkipSpace();
                if (Peek() == ',') {
                    Advance();
                    SkipSpace();
                    // Lets [1,] stand for one item, while [,] fails in ParseValue because no item
                    // comes before the comma.
                    if (Peek() == ']') break;
                    continue;
                }
                if (Peek() != ']') Expect(']', "',' or ']'");
                break;
            }
        }
        Advance();  // the closing bracket
        SceneValue n = Make(SceneValue::Kind::Array, items_.size() - first);
        n.line_ = static_cast<std::uint32_t>(line);
        n.items_ = arena_.Copy(items_.data() + first, items_.size() - first);
        items_.resize(first);
        return n;
    }

    // Moves on only when the whole word is there. What follows is not looked at: "truest" reads as
    // true, and the caller then fails on the "s". The word must hold no line break, as line_ is
    // not updated.
    bool Word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    bool Digit() const { return Peek() >= '0' && Peek() <= '9'; }

    // Checks the spelling by hand before converting, so forms that from_chars would take by
    // itself, such as "inf", never reach it. Leading zeros are accepted: 007 reads as 7.
    SceneValue ParseNumber() {
        std::size_t start = pos_;
        if (Peek() == '-') Advance();
        if (!Digit()) Fail("expected a digit");
        bool integer = true;
        while (Digit()) Advance();
        if (Peek() == '.') {
            integer = false;
            Advance();
            if (!Digit()) Fail("expected a digit after '.'");
            while (Digit()) Advance();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integer = false;
            Advance();
            if (Peek() == '+' || Peek() == '-') Advance();
            if (!Digit()) Fail("expected a digit in the exponent");
            while (Digit()) Advance();
        }
        SceneValue n = Make(SceneValue::Kind::Number);
        // The bit records how the number was written: 1.0 and 1e3 do not get it. The value is a
        // double in either case, so whole numbers beyond 2^53 can be rounded.
        if (integer) n.sizeKind_ |= SceneValue::kIntegerBit;
        auto [end, error] = std::from_chars(s_.data() + start, s_.data() + pos_, n.number_);
        // A value a double cannot hold, such as 1e999, ends here, and the error points at its
        // first character.
        if (error != std::errc() || end != s_.data() + pos_) {
            pos_ = start;
            Fail("number out of range");
        }
        return n;
    }

    // Reads exactly four hex digits, four bits each, so 0041 gives 65. At the end of the text
    // Peek's '\0' falls through to the failure.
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

    // A text without escapes is a view into the document; one with escapes is decoded into
    // the arena.
    std::string_view ParseText() {
        ++pos_;  // the opening quote
        const std::size_t start = pos_;
        for (;;) {
            if (AtEnd()) Fail("unterminated text");
            char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                // pos_ is already past the closing quote, hence the 1: a text "ab" opening at 0
                // has start 1 and pos_ 4, which gives length 2.
                return s_.substr(start, pos_ - 1 - start);
            }
            if (c == '\\') break;
            if (c == '\n') Fail("line break inside a text");
            ++pos_;
        }
        // One buffer serves all escaped texts to save allocations. The next one overwrites it, so
        // the result is copied into the arena before it is returned.
        std::string& out = decoded_;
        out.assign(s_.substr(start, pos_ - start));
        for (;;) {
            if (AtEnd()) Fail("unterminated text");
            char c = Peek();
            if (c == '"') {
                Advance();
                return {arena_.Copy(out.data(), out.size()), out.size()};
            }
            // Among raw control characters only the line break is refused; a tab, for one, is kept
            // as it is.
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
                    // Code points above 0xFFFF come as two escapes, high half first. D83D and DE00
                    // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner is
                    // refused, so AppendUtf8 is never handed a surrogate.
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

    // Looks into the document's storage. Texts without escapes are returned as parts of it, so
    // that storage must outlive the values and not just the parser.
    std::string_view s_;
    Arena& arena_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::vector<SceneValue> items_;
    std::vector<SceneMember> members_;
    std::string decoded_;
};

SceneDocument SceneDocument::Parse(std::string text) {
    SceneDocument doc;
    doc.storage_ = std::make_unique<Storage>();
    // The text must be in its final place before the parser takes a view of it, because the
    // finished values point into it.
    doc.storage_->text = std::move(text);
    SceneValue root = SceneParser(doc.storage_->text, doc.storage_->arena).ParseDocument();
    // Assigns only the base part, the root handle, and leaves storage_ as it is.
    static_cast<SceneValue&>(doc) = root;
    return doc;
}

// Compares names one after another, so the cost grows with the member count. Names are unique
// within an object, so the first hit is the only one. The pointer leads into the document's
// storage.
const SceneValue* SceneValue::Get(std::string_view name) const {
    for (const SceneMember& m : Members()) {
        if (m.name == name) return &m.value;
    }
    return nullptr;
}

// The names carry their article so that they fit into a sentence of an error message.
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
