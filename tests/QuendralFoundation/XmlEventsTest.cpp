#include <gtest/gtest.h>

#include "QuendralFoundation/XmlEvents.h"

namespace quendral {
namespace {

// Writes every event as one line, so that order and content compare at once.
class Recorder : public XmlEventHandler {
public:
    std::vector<std::string> events;

    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        std::string line = "start " + name;
        for (const auto& [key, value] : attributes) line += " " + key + "=" + value;
        events.push_back(line);
    }
    void characters(const std::string& text) override { events.push_back("text " + text); }
    void cdata(const std::string& text) override { events.push_back("cdata " + text); }
    void endElement(const std::string& name) override { events.push_back("end " + name); }
};

std::vector<std::string> eventsOf(std::string_view document)
{
    Recorder recorder;
    parseXml(document, recorder);
    return recorder.events;
}

TEST(XmlEventsTest, DeliversElementsAttributesTextAndCdataInOrder)
{
    const auto events = eventsOf(R"(<?xml version="1.0" encoding="UTF-8"?>
<GetItemResponse xmlns="urn:ebay:apis:eBLBaseComponents" z="1" a="2" m="&lt;3&gt;">
<ns:Title xmlns:ns="urn:x">Fish &amp; Chips &#xE9;</ns:Title><Description><![CDATA[<b>bold</b> & ]]]]><![CDATA[>]]></Description><Empty/></GetItemResponse>)");
    const std::vector<std::string> expected{
        "start GetItemResponse xmlns=urn:ebay:apis:eBLBaseComponents z=1 a=2 m=<3>",
        "text \n",
        "start ns:Title xmlns:ns=urn:x",
        "text Fish & Chips \xC3\xA9",
        "end ns:Title",
        "start Description",
        "cdata <b>bold</b> & ]]",
        "cdata >",
        "end Description",
        "start Empty",
        "end Empty",
        "end GetItemResponse",
    };
    EXPECT_EQ(events, expected);
}

TEST(XmlEventsTest, ADoctypeWithoutEntitiesIsReadAndNothingIsFetched)
{
    EXPECT_EQ(eventsOf(R"(<!DOCTYPE a SYSTEM "http://127.0.0.1:9/never.dtd"><a>x</a>)"),
              (std::vector<std::string>{"start a", "text x", "end a"}));
}

TEST(XmlEventsTest, RefusesEveryDocumentThatDeclaresEntities)
{
    std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";

    const std::vector<std::string> documents{
        laughs,
        R"(<!DOCTYPE a [<!ENTITY xxe SYSTEM "file:///etc/passwd">]><a>&xxe;</a>)",
        R"(<!DOCTYPE a [<!ENTITY % remote SYSTEM "http://127.0.0.1:9/x.dtd"> %remote;]><a/>)",
        R"(<!DOCTYPE a [<!ENTITY name "value">]><a>plain</a>)",
    };
    for (const auto& document : documents) {
        Recorder recorder;
        try {
            parseXml(document, recorder);
            ADD_FAILURE() << "accepted: " << document;
        } catch (const XmlParseError& error) {
            EXPECT_STREQ(error.what(), "entity declarations are not allowed");
            EXPECT_EQ(error.line(), 1u);
        }
        // Refused at the declaration, before any entity is expanded: not one
        // event reached the reader, where a billion laughs would give billions.
        EXPECT_TRUE(recorder.events.empty()) << document;
    }
}

TEST(XmlEventsTest, MalformedDocumentsFailWithExpatsDescriptionAndPosition)
{
    struct Case {
        std::string document;
        std::string description;
        std::size_t line;
        std::size_t column;
    };
    const std::vector<Case> cases{
        {"<a>\n  <b></a>", "mismatched tag", 2, 8},
        {"<a>\n<b>", "no element found", 2, 4},
        {"", "no element found", 1, 1},
        {"<a>&undefined;</a>", "undefined entity", 1, 4},
        {"<a x='1' x='2'/>", "duplicate attribute", 1, 10},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        try {
            parseXml(c.document, recorder);
            ADD_FAILURE() << "accepted: " << c.document;
        } catch (const XmlParseError& error) {
            EXPECT_EQ(error.what(), c.description) << c.document;
            EXPECT_EQ(error.line(), c.line) << c.document;
            EXPECT_EQ(error.column(), c.column) << c.document;
        }
    }
}

TEST(XmlEventsTest, AHandlerErrorStopsTheParseAndReachesTheCaller)
{
    struct Throwing : XmlEventHandler {
        int starts = 0;
        void startElement(const std::string& name, const XmlAttributes&) override
        {
            ++starts;
            if (name == "stop") throw std::logic_error("stopped here");
        }
    } handler;
    EXPECT_THROW(parseXml("<a><stop/><b/><c/></a>", handler), std::logic_error);
    EXPECT_EQ(handler.starts, 2);
}

TEST(XmlEventsTest, EscapesMarkupCharacters)
{
    EXPECT_EQ(xmlEscaped(R"(Tom & "Jerry's" <b>caf)"
                         "\xC3\xA9"),
              "Tom &amp; &quot;Jerry&apos;s&quot; &lt;b&gt;caf\xC3\xA9");
    const auto events = eventsOf("<a t=\"" + xmlEscaped("<\"'&>") + "\">" + xmlEscaped("1 < 2 && 3 > 2") + "</a>");
    EXPECT_EQ(events, (std::vector<std::string>{"start a t=<\"'&>", "text 1 < 2 && 3 > 2", "end a"}));
}

} // namespace
} // namespace quendral
