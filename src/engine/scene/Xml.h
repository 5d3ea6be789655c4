#pragma once
// XML documents from outside (remote lists, the id table). The parser expands no entities
// beyond the predefined ones and works without recursion, so a deeply nested document costs
// memory in proportion to its size and nothing more. A malformed document is one warning naming
// it, with the line and column of the fault; the caller goes on without it.
#include <cstddef>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine {

class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : node_(node) {}

    explicit operator bool() const { return node_.type() == pugi::node_element; }
    std::string_view Name() const { return node_.name(); }
    // The first child element of that name; reads as false when there is none.
    XmlElement FirstChild(std::string_view name) const;
    // Child nodes in order: elements and the rest (text, comments).
    pugi::xml_node_iterator begin() const { return node_.begin(); }
    pugi::xml_node_iterator end() const { return node_.end(); }
    // The text of every text and CDATA node inside, in document order, joined.
    std::string Text() const;
    pugi::xml_node Node() const { return node_; }

private:
    pugi::xml_node node_;
};

class XmlDocument {
public:
    // Nothing, and one warning "<name>: malformed XML at line L, column C: <fault>", when the
    // text is not a well-formed document.
    static std::optional<XmlDocument> Parse(std::string_view text, std::string_view name);

    XmlDocument(XmlDocument&&) noexcept = default;
    XmlDocument& operator=(XmlDocument&&) noexcept = default;

    // Every element of that name anywhere in the document, in document order.
    std::vector<XmlElement> ElementsByTagName(std::string_view name) const;

private:
    XmlDocument() = default;
    std::unique_ptr<pugi::xml_document> doc_;
};

// The line and column (both from 1, the column in bytes) of a byte offset into a text.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPlace PlaceOfOffset(std::string_view text, std::size_t offset);

}  // namespace Quarn::Engine
