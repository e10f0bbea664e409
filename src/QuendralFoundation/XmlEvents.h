#pragma once
// Event-driven XML reading (expat in XmlEvents.cpp): namespace processing off,
// no external entities, no DTD entity expansion.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendral {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>; ///< in document order

class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    virtual void startElement(const std::string& name, const XmlAttributes& attributes) {}
    /// Text between tags, entities resolved; may arrive in several pieces.
    virtual void characters(const std::string& text) {}
    /// The content of one CDATA section, delivered whole.
    virtual void cdata(const std::string& text) {}
    virtual void endElement(const std::string& name) {}
};

class XmlParseError : public std::runtime_error {
public:
    XmlParseError(const std::string& description, std::size_t line, std::size_t column)
        : std::runtime_error(description), line_(line), column_(column)
    {
    }
    std::size_t line() const { return line_; }     ///< from 1
    std::size_t column() const { return column_; } ///< from 1

private:
    std::size_t line_;
    std::size_t column_;
};

/// Parses the whole document, calling `handler` for each event. Throws
/// XmlParseError (with expat's description) for malformed input and for any
/// document that declares entities.
void parseXml(std::string_view document, XmlEventHandler& handler);

/// Escapes &, <, >, " and ' for text and attribute values.
std::string xmlEscaped(std::string_view text);

} // namespace quendral
