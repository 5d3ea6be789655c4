/*
 * Parses XML text through pugixml and hands out light node handles for reading elements and their
 * text. Parse either builds a document or logs one warning, with the position PlaceOfOffset works
 * out. Text and ElementsByTagName share the walk in NextInOrder. The handles point into the tree
 * the XmlDocument owns, so they must not be used once it is gone.
 */
#include "engine/scene/Xml.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Log.h"

namespace Quarn::Engine {

namespace {
// The next node after `n` in document order below `root`, without recursion.
pugi::xml_node NextInOrder(pugi::xml_node n, pugi::xml_node root) {
    if (pugi::xml_node c = n.first_child()) return c;
    // The test against `root` comes before its sibling is looked at, so the walk cannot leave the
    // subtree.
    while (n && n != root) {
        if (pugi::xml_node s = n.next_sibling()) return s;
        n = n.parent();
    }
    return {};
}
}  // namespace

XmlElement XmlElement::FirstChild(std::string_view name) const {
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) {
        // Processing instructions carry names too, hence the check of the type.
        if (c.type() == pugi::node_element && name == c.name()) return XmlElement(c);
    }
    return {};
}

std::string XmlElement::Text() const {
    std::string out;
    for (pugi::xml_node n = node_.first_child(); n; n = NextInOrder(n, node_)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    }
    return out;
}

TextPlace PlaceOfOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    TextPlace p;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            lineStart = i + 1;
        }
    }
    p.column = offset - lineStart + 1;
    return p;
}

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string_view name) {
    XmlDocument d;
    // On the heap, so moving the XmlDocument leaves the tree, and handles into it, in place.
    d.doc_ = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result r =
        d.doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A document needs a root element; an empty text parses "well" otherwise.
    if (r && !d.doc_->document_element()) {
        Debug::LogWarning(std::string(name) +
                          ": malformed XML at line 1, column 1: no root element");
        return std::nullopt;
    }
    if (!r) {
        const TextPlace p =
            PlaceOfOffset(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0)));
        Debug::LogWarning(std::string(name) + ": malformed XML at line " + std::to_string(p.line) +
                          ", column " + std::to_string(p.column) + ": " + r.description());
        return std::nullopt;
    }
    return d;
}

std::vector<XmlElement> XmlDocument::ElementsByTagName(std::string_view name) const {
    std::vector<XmlElement> out;
    const pugi::xml_node root = *doc_;
    for (pugi::xml_node n = root.first_child(); n; n = NextInOrder(n, root)) {
        // An element nested in another of the same name is listed too, after the outer one.
        if (n.type() == pugi::node_element && name == n.name()) out.emplace_back(n);
    }
    return out;
}

}  // namespace Quarn::Engine
