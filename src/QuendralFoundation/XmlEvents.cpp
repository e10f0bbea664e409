#include "QuendralFoundation/XmlEvents.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <new>
#include <optional>

#include <expat.h>

namespace quendral {

namespace {

// State shared with expat's C callbacks. Text is gathered so that a run of
// characters reaches the handler as one event where expat splits it, and a
// CDATA section always arrives whole.
struct ParseState {
    ParseState(XML_Parser p, XmlEventHandler& h) : parser(p), handler(h) {}

    XML_Parser parser;
    XmlEventHandler& handler;
    std::string text;
    std::string cdata;
    bool inCdata = false;
    std::exception_ptr handlerError;
    std::optional<std::string> refusal;

    // A handler that throws stops the parse; the exception is rethrown once
    // expat has returned, never unwound through its C frames.
    template <class F>
    void call(F&& f)
    {
        if (handlerError || refusal) return;
        try {
            f();
        } catch (...) {
            handlerError = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }

    void flushText()
    {
        if (text.empty()) return;
        std::string pending;
        pending.swap(text);
        call([&] { handler.characters(pending); });
    }
};

ParseState& stateOf(void* userData) { return *static_cast<ParseState*>(userData); }

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& state = stateOf(userData);
    state.flushText();
    XmlAttributes list;
    for (const XML_Char** a = attributes; a && a[0]; a += 2) list.emplace_back(a[0], a[1]);
    state.call([&] { state.handler.startElement(name, list); });
}

void XMLCALL onEnd(void* userData, const XML_Char* name)
{
    auto& state = stateOf(userData);
    state.flushText();
    state.call([&] { state.handler.endElement(name); });
}

void XMLCALL onCharacters(void* userData, const XML_Char* text, int length)
{
    auto& state = stateOf(userData);
    (state.inCdata ? state.cdata : state.text).append(text, static_cast<std::size_t>(length));
}

void XMLCALL onStartCdata(void* userData)
{
    auto& state = stateOf(userData);
    state.flushText();
    state.inCdata = true;
    state.cdata.clear();
}

void XMLCALL onEndCdata(void* userData)
{
    auto& state = stateOf(userData);
    state.inCdata = false;
    std::string section;
    section.swap(state.cdata);
    state.call([&] { state.handler.cdata(section); });
}

// Entity declarations are refused outright: that closes both expansion bombs
// and external entities before any of them can be used.
void XMLCALL onEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*)
{
    auto& state = stateOf(userData);
    if (!state.refusal) state.refusal = "entity declarations are not allowed";
    XML_StopParser(state.parser, XML_FALSE);
}

int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    return XML_STATUS_ERROR; // never load anything from outside the document
}

struct ParserHandle {
    XML_Parser parser;
    ~ParserHandle() { XML_ParserFree(parser); }
};

} // namespace

void parseXml(std::string_view document, XmlEventHandler& handler)
{
    ParserHandle handle{XML_ParserCreate(nullptr)};
    if (!handle.parser) throw std::bad_alloc();
    XML_Parser parser = handle.parser;

    ParseState state(parser, handler);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    XML_SetCdataSectionHandler(parser, onStartCdata, onEndCdata);
    XML_SetEntityDeclHandler(parser, onEntityDeclaration);
    XML_SetExternalEntityRefHandler(parser, onExternalEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t chunk = std::min<std::size_t>(document.size() - offset, INT_MAX / 2);
        const bool last = offset + chunk == document.size();
        status = XML_Parse(parser, document.data() + offset, static_cast<int>(chunk), last ? XML_TRUE : XML_FALSE);
        offset += chunk;
    } while (status == XML_STATUS_OK && offset < document.size());

    if (state.handlerError) std::rethrow_exception(state.handlerError);
    const auto line = static_cast<std::size_t>(XML_GetCurrentLineNumber(parser));
    const auto column = static_cast<std::size_t>(XML_GetCurrentColumnNumber(parser)) + 1;
    if (state.refusal) throw XmlParseError(*state.refusal, line, column);
    if (status != XML_STATUS_OK) {
        const char* description = XML_ErrorString(XML_GetErrorCode(parser));
        throw XmlParseError(description ? description : "malformed document", line, column);
    }
    state.flushText();
    if (state.handlerError) std::rethrow_exception(state.handlerError);
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace quendral
