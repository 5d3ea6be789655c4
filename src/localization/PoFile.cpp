#include "localization/PoFile.h"

#include <gettext-po.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/Scene.h"

namespace Quarn::Localization {

namespace {

// The reader's handler takes no argument of ours: the fault of the read under way is kept here.
struct Fault {
    bool found = false;
    int line = 0;  // 0 when the reader gives none
    po_message_t message = nullptr;
    std::string text;
};
thread_local Fault* currentFault = nullptr;

std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

bool Known(std::size_t line) {
    return line != 0 && line != static_cast<std::size_t>(-1);
}

void Record(int severity, po_message_t message, std::size_t line, const char* text) {
    // Warnings (a header field missing, say) are the translators' business, not a fault.
    if (severity < PO_SEVERITY_ERROR || !currentFault || currentFault->found) return;
    currentFault->found = true;
    currentFault->line = Known(line) ? static_cast<int>(line) : 0;
    currentFault->message = message;
    currentFault->text = Trimmed(text);
    // The reader has counted the line break that ends an unclosed string when it tells.
    if (currentFault->text == "end-of-line within string" && currentFault->line > 1)
        --currentFault->line;
}

void OnError(int severity, po_message_t message, const char* /*file*/, std::size_t line,
             std::size_t /*column*/, int /*multiline*/, const char* text) {
    Record(severity, message, line, text);
}

void OnError2(int severity, po_message_t message1, const char* /*file1*/, std::size_t line1,
              std::size_t /*column1*/, int /*multiline1*/, const char* text1, po_message_t message2,
              const char* /*file2*/, std::size_t line2, std::size_t /*column2*/, int /*multiline2*/,
              const char* text2) {
    // A duplicate comes with its own line, then the first definition's; a plural form that
    // breaks the header's count comes as the header, then the message at fault, without lines.
    if (Known(line1)) {
        Record(severity, message1, line1, Trimmed(text1).c_str());
        return;
    }
    const bool second = message2 != nullptr || Known(line2);
    Record(severity, second ? message2 : message1, second ? line2 : line1,
           (Trimmed(text1) + " " + Trimmed(text2)).c_str());
}

const po_xerror_handler kHandler{OnError, OnError2};

struct FileCloser {
    void operator()(po_file_t f) const { po_file_free(f); }
};
struct IteratorCloser {
    void operator()(po_message_iterator_t i) const { po_message_iterator_free(i); }
};
using PoHandle = std::unique_ptr<std::remove_pointer_t<po_file_t>, FileCloser>;
using IteratorHandle =
    std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorCloser>;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string_view Unindented(const std::string& line) {
    std::string_view s = line;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The lines on which the file's live entries begin their msgid, in file order: the reader
// gives the checks' faults by entry, not by line.
std::vector<int> EntryLines(const std::vector<std::string>& lines) {
    std::vector<int> at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view s = Unindented(lines[i]);
        if (s.starts_with("msgid") && s.size() > 5 && (s[5] == ' ' || s[5] == '"'))
            at.push_back(static_cast<int>(i + 1));
    }
    return at;
}

int LineContaining(const std::vector<std::string>& lines, std::string_view fragment) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i + 1);
    }
    return 0;
}

// The header field's value, or empty when the header has none.
std::string HeaderField(po_file_t file, const char* field) {
    // Declared const, but a fresh copy that the caller frees.
    char* header = const_cast<char*>(po_file_domain_header(file, nullptr));
    if (!header) return {};
    char* value = po_header_field(header, field);
    std::string s = value ? value : "";
    std::free(value);
    std::free(header);
    return s;
}

bool IsUtf8Charset(const std::string& contentType) {
    const std::size_t at = contentType.find("charset=");
    if (at == std::string::npos) return true;
    std::string charset = contentType.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of("; "));
    for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return charset == "UTF-8" || charset == "UTF8" || charset == "ASCII" || charset == "US-ASCII";
}

}  // namespace

PoFile PoFile::Read(std::string_view contentPath) {
    const std::string name(contentPath);
    const std::filesystem::path path = Engine::Content::Resolve(contentPath);
    auto fail = [&name](int line, const std::string& what) -> Engine::SceneError {
        return Engine::SceneError(name, line, "", "", "", what);
    };
    std::error_code missing;
    if (!std::filesystem::is_regular_file(path, missing))
        throw fail(0, "no translation file " + path.string());

    Fault fault;
    currentFault = &fault;
    PoHandle file(po_file_read(path.c_str(), &kHandler));
    if (file && !fault.found) po_file_check_all(file.get(), &kHandler);
    currentFault = nullptr;
    if (!file) throw fail(0, "cannot read the translation file " + path.string());

    std::vector<po_message_t> entries;
    {
        IteratorHandle it(po_message_iterator(file.get(), nullptr));
        while (po_message_t m = po_next_message(it.get())) {
            if (!po_message_is_obsolete(m)) entries.push_back(m);
        }
    }
    if (fault.found) {
        int line = fault.line;
        if (line == 0) {
            const std::vector<std::string> lines = Lines(path);
            const std::vector<int> entryLines = EntryLines(lines);
            for (std::size_t i = 0; i < entries.size() && i < entryLines.size(); ++i) {
                if (entries[i] == fault.message) line = entryLines[i];
            }
            // A fault of the header's plural expression is on its own line.
            if (fault.text.find("plural") != std::string::npos && !entries.empty() &&
                fault.message == entries.front() && *po_message_msgid(entries.front()) == '\0')
                line = LineContaining(lines, "Plural-Forms:");
        }
        throw fail(line, fault.text);
    }
    if (!IsUtf8Charset(HeaderField(file.get(), "Content-Type"))) {
        throw fail(LineContaining(Lines(path), "Content-Type:"),
                   "translations are written in UTF-8, not \"" +
                       HeaderField(file.get(), "Content-Type") + "\"");
    }

    PoFile out;
    for (po_message_t m : entries) {
        const char* id = po_message_msgid(m);
        // The header, unsure translations and those for one context only are not terms.
        if (*id == '\0' || po_message_is_fuzzy(m) || po_message_msgctxt(m)) continue;
        const char* text =
            po_message_msgid_plural(m) ? po_message_msgstr_plural(m, 0) : po_message_msgstr(m);
        if (text && *text) out.translations.emplace(id, text);
    }
    return out;
}

}  // namespace Quarn::Localization
