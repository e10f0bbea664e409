#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

#include <limits>

#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral::EbayTradingXMLReading {

std::optional<std::string> readDocument(const std::vector<std::uint8_t>& body, XmlEventHandler& handler)
{
    try {
        parseXml(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), handler);
    } catch (const XmlParseError& error) {
        const std::string description = error.what();
        return description.empty() ? std::string("Unknown XML parser error.") : description;
    }
    return std::nullopt;
}

std::string localName(std::string_view name, PrefixCut cut)
{
    const auto colon = cut == PrefixCut::afterFirstColon ? name.find(':') : name.rfind(':');
    if (colon == std::string_view::npos) return std::string(name);
    return std::string(name.substr(colon + 1));
}

void ElementPath::open(std::string localName)
{
    names_.push_back(std::move(localName));
    text_.clear();
}

void ElementPath::appendCdata(std::string_view bytes)
{
    if (text::isValidUtf8(bytes)) text_.append(bytes);
}

bool ElementPath::endsWith(std::initializer_list<std::string_view> path) const
{
    if (names_.size() < path.size()) return false;
    auto name = names_.end() - static_cast<std::ptrdiff_t>(path.size());
    for (std::string_view wanted : path) {
        if (*name != wanted) return false;
        ++name;
    }
    return true;
}

std::string ElementPath::trimmedText() const { return text::trimmed(text_); }

void ElementPath::close()
{
    if (!names_.empty()) names_.pop_back();
    text_.clear();
}

bool AcknowledgementReading::apply(const ElementPath& path, const std::string& value)
{
    if (path.endsWith({"Ack"})) {
        ack = value;
    } else if (path.endsWith({"Errors", "ShortMessage"})) {
        shortMessage_ = value;
    } else if (path.endsWith({"Errors", "LongMessage"})) {
        longMessage_ = value;
    } else if (path.endsWith({"Errors"})) {
        std::vector<std::string> parts;
        if (!shortMessage_.empty()) parts.push_back(shortMessage_);
        if (!longMessage_.empty()) parts.push_back(longMessage_);
        std::string message = text::join(parts, " ");
        if (!message.empty()) errorMessages.push_back(std::move(message));
        shortMessage_.clear();
        longMessage_.clear();
    } else {
        return false;
    }
    return true;
}

std::optional<std::string> currencyAttribute(const std::vector<std::pair<std::string, std::string>>& attributes)
{
    for (const auto& [name, value] : attributes) {
        if (name == "currencyID") return text::trimmed(value);
    }
    return std::nullopt;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) { return locale::parseStrictDecimalInteger(text); }

std::optional<int> smallWholeNumber(std::string_view text)
{
    const auto value = wholeNumber(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool normalizedBoolean(std::string_view text)
{
    const std::string value = text::lowercased(text::trimmed(text));
    return value == "true" || value == "1";
}

std::optional<Date> parsedDate(std::string_view text)
{
    const std::string value = text::trimmed(text);
    if (value.empty()) return std::nullopt;
    return date::parseIso8601(value);
}

std::optional<Url> webAddress(std::string_view text)
{
    if (text.empty() || text::contains(text, " ")) return std::nullopt;
    auto url = Url::parse(text);
    if (!url || url->scheme().empty()) return std::nullopt;
    return url;
}

std::optional<std::int64_t> resolvedQuantityAvailable(std::optional<std::int64_t> quantityAvailable,
                                                      std::optional<std::int64_t> totalQuantity,
                                                      std::optional<std::int64_t> quantitySold)
{
    if (quantityAvailable) return *quantityAvailable < 0 ? 0 : *quantityAvailable;
    if (!totalQuantity) return std::nullopt;
    const std::int64_t sold = quantitySold && *quantitySold >= 1 ? *quantitySold : 0;
    if (*totalQuantity < std::numeric_limits<std::int64_t>::min() + sold) return 0;
    const std::int64_t remaining = *totalQuantity - sold;
    return remaining < 0 ? 0 : remaining;
}

} // namespace quendral::EbayTradingXMLReading
