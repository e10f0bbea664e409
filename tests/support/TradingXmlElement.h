#pragma once
// Whole elements of a Trading body, for tests that compare what a request to
// the fake Trading service sent with what an answer gave: the elements whose
// local names end with a path, each as a tree of local name, attributes, its
// own text (entities resolved, trimmed) and child elements in order.
//
//   const auto sent = TradingXmlElement::inRequest(trading.requests("ReviseFixedPriceItem").at(0),
//                                                  "Item/ShippingDetails");
//   const auto given = TradingXmlElement::in(getItemContent, "Item/ShippingDetails");
//   EXPECT_EQ(sent.at(0).childrenNamed("SalesTax"), given.at(0).childrenNamed("SalesTax"));

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "LoopbackHttpServer.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral {

struct TradingXmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<TradingXmlElement> children;

    bool operator==(const TradingXmlElement&) const = default;

    std::vector<std::string> childNames() const
    {
        std::vector<std::string> names;
        for (const TradingXmlElement& child : children) names.push_back(child.name);
        return names;
    }
    /// Every child of that name, in order.
    std::vector<TradingXmlElement> childrenNamed(std::string_view childName) const
    {
        std::vector<TradingXmlElement> found;
        std::copy_if(children.begin(), children.end(), std::back_inserter(found),
                     [&](const TradingXmlElement& child) { return child.name == childName; });
        return found;
    }

    /// The elements of `xml` whose local names end with `path`, in document
    /// order (one inside a matched element is part of it, not matched again);
    /// empty when `xml` is not XML.
    static std::vector<TradingXmlElement> in(std::string_view xml, std::string_view path)
    {
        Reader reader(path);
        try {
            parseXml(xml, reader);
        } catch (const XmlParseError&) {
            return {};
        }
        return reader.elements;
    }
    static std::vector<TradingXmlElement> inRequest(const RecordedRequest& request, std::string_view path)
    {
        return in(request.body, path);
    }

    /// Whether the open elements' local names, outermost first, end with the path's names.
    static bool endsWithPath(const std::vector<std::string>& openNames, const std::vector<std::string>& path)
    {
        if (openNames.size() < path.size()) return false;
        return std::equal(path.begin(), path.end(), openNames.end() - static_cast<std::ptrdiff_t>(path.size()));
    }

    friend std::ostream& operator<<(std::ostream& out, const TradingXmlElement& element)
    {
        out << "<" << element.name;
        for (const auto& [key, value] : element.attributes) out << " " << key << "=\"" << value << "\"";
        out << ">" << element.text;
        for (const TradingXmlElement& child : element.children) out << child;
        return out << "</" << element.name << ">";
    }

private:
    static std::string localName(const std::string& name)
    {
        const auto colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

    class Reader : public XmlEventHandler {
    public:
        explicit Reader(std::string_view path) : path_(text::split(path, "/")) {}

        void startElement(const std::string& name, const XmlAttributes& attributes) override
        {
            stack_.push_back(localName(name));
            if (open_.empty() && !matches()) return;
            TradingXmlElement element;
            element.name = stack_.back();
            for (const auto& [key, value] : attributes) element.attributes[localName(key)] = value;
            open_.push_back(std::move(element));
        }
        void characters(const std::string& text) override
        {
            if (!open_.empty()) open_.back().text += text;
        }
        void cdata(const std::string& text) override { characters(text); }
        void endElement(const std::string&) override
        {
            stack_.pop_back();
            if (open_.empty()) return;
            TradingXmlElement done = std::move(open_.back());
            open_.pop_back();
            done.text = text::trimmed(done.text);
            (open_.empty() ? elements : open_.back().children).push_back(std::move(done));
        }

        std::vector<TradingXmlElement> elements;

    private:
        bool matches() const { return endsWithPath(stack_, path_); }
        std::vector<std::string> path_;
        std::vector<std::string> stack_;
        std::vector<TradingXmlElement> open_;
    };
};

} // namespace quendral
