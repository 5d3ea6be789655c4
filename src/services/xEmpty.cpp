/*
 * Downloads the text at url when the component starts, parses it into rows and logs five columns
 * of each. Start launches Fetch as a routine, which waits for the download without blocking;
 * List() shows the rows once they are parsed.
 */
#include "services/xEmpty.h"

#include "engine/net/Download.h"
#include "engine/platform/Log.h"
#include "services/MnSystemInfo.h"

namespace {
using namespace Quarn;

// Turns a cell of whichever type into text. A cell that is neither int nor float must hold a
// string, or std::get throws.
std::string TextOf(const CSVReader::Row& row, const std::string& column) {
    // A column the list lacks shows as nothing.
    auto it = row.find(column);
    if (it == row.end()) return "";
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&it->second)) return FloatText(*f);
    return std::get<std::string>(it->second);
}
}  // namespace

void xEmpty::Start() {
    StartRoutine(Fetch());
}

Quarn::Engine::Routine xEmpty::Fetch() {
    auto document = Engine::Download::Get(url);
    co_await Engine::WaitForDownload(document);
    // On failure the routine ends here and list keeps what it held before.
    if (!document->error().empty()) {
        Engine::Debug::Log("LoadXml Fail");
        co_return;
    }
    Engine::Debug::Log("Load Ok");
    list = CSVReader::Read(document->text());
    for (const CSVReader::Row& row : list) {
        // The cells are joined without a separator: key 7 and name "Ball" begin the line as
        // "7Ball".
        Engine::Debug::Log(TextOf(row, "key") + TextOf(row, "name") + TextOf(row, "linkClick") +
                           TextOf(row, "linkIcon") + TextOf(row, "linkImage"));
    }
}

void xEmpty::Bind(Quarn::Engine::TypeBuilder<xEmpty>& type) {
    type.Field("url", &xEmpty::url);
}

namespace {
const Quarn::Engine::Registered<xEmpty> registered("xEmpty");
}
