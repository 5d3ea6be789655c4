#pragma once
// One language's translations, read from a gettext PO file of the content folder with GNU
// gettext's own PO reader, so that what translators' tools accept is what the game accepts.
#include <map>
#include <string>
#include <string_view>

namespace Quarn::Localization {

struct PoFile {
    // Term to translation. Untranslated and fuzzy entries are left out, as gettext leaves them
    // out at run time; an entry with plural forms keeps its first form.
    std::map<std::string, std::string, std::less<>> translations;

    // Reads the content file `contentPath` ("i18n/en.po"). A file that cannot be read or that
    // the reader or its checks find broken (quoting, syntax, plural forms, duplicates, a
    // charset other than UTF-8) is a SceneError naming the file and line of the first fault.
    static PoFile Read(std::string_view contentPath);
};

}  // namespace Quarn::Localization
