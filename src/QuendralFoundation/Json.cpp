#include "QuendralFoundation/Json.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

// Numbers and the boolean words are ASCII, so these readers trim and compare
// ASCII only; anything else is not a number or a word they know anyway.
std::string_view trimmedAscii(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Reads the whole of `text` as a finite number; a leading "+" is allowed.
std::optional<double> numberFromText(std::string_view raw)
{
    std::string_view view = trimmedAscii(raw);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> integerFromText(std::string_view raw)
{
    std::string_view view = trimmedAscii(raw);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec == std::errc() && end == view.data() + view.size()) return value;
    return std::nullopt;
}

std::optional<long long> wholeNumber(double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value != std::trunc(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<long long>(value);
}

} // namespace

Json encodeDate(Date value, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::iso8601:
        return date::iso8601(value);
    case DateEncoding::iso8601Fractional:
        return date::iso8601Fractional(value);
    case DateEncoding::referenceSeconds:
        return date::referenceSeconds(value);
    }
    return date::iso8601(value);
}

std::optional<Date> decodeDate(const Json& value, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::iso8601:
    case DateEncoding::iso8601Fractional:
        if (!value.is_string()) return std::nullopt;
        return date::parseIso8601(value.get_ref<const std::string&>());
    case DateEncoding::referenceSeconds:
        if (value.is_boolean()) return std::nullopt;
        if (auto seconds = flexibleNumber(value)) return date::fromReferenceSeconds(*seconds);
        return std::nullopt;
    }
    return std::nullopt;
}

Json parseJson(std::string_view text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw JsonReadError(e.what());
    }
}

std::optional<Json> tryParseJson(std::string_view text)
{
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string prettySorted(const Json& value)
{
    // Objects are std::maps, so keys come out sorted; invalid UTF-8 is replaced rather than thrown on.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string compact(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<double> flexibleNumber(const Json& value)
{
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return numberFromText(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<long long> flexibleInteger(const Json& value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
            return static_cast<long long>(u);
        }
        return value.get<long long>();
    }
    if (value.is_number_float()) return wholeNumber(value.get<double>());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto i = integerFromText(text)) return i;
        if (auto d = numberFromText(text)) return wholeNumber(*d);
    }
    return std::nullopt;
}

std::optional<bool> flexibleBool(const Json& value)
{
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double d = value.get<double>();
        if (d == 1) return true;
        if (d == 0) return false;
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string_view word = trimmedAscii(value.get_ref<const std::string&>());
        for (std::string_view yes : {"true", "yes", "y", "1"}) {
            if (text::equalsAsciiCaseInsensitive(word, yes)) return true;
        }
        for (std::string_view no : {"false", "no", "n", "0"}) {
            if (text::equalsAsciiCaseInsensitive(word, no)) return false;
        }
    }
    return std::nullopt;
}

std::optional<std::string> flexibleString(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

std::vector<std::string> flexibleStringArray(const Json& value)
{
    std::vector<std::string> out;
    if (value.is_array()) {
        for (const auto& item : value) {
            if (auto text = flexibleString(item)) out.push_back(std::move(*text));
        }
    } else if (auto text = flexibleString(value)) {
        out.push_back(std::move(*text));
    }
    return out;
}

JsonReader::JsonReader(const Json& object) : object_(object)
{
    if (!object.is_object()) throw JsonReadError(std::string("expected an object, found ") + object.type_name());
}

const Json* JsonReader::find(std::string_view key) const
{
    const auto it = object_.find(std::string(key));
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

const Json* JsonReader::find(std::initializer_list<std::string_view> keys) const
{
    for (auto key : keys) {
        if (const Json* v = find(key)) return v;
    }
    return nullptr;
}

Date JsonReader::requiredDate(std::string_view key, DateEncoding encoding) const
{
    const Json* v = find(key);
    if (!v) throw JsonReadError("missing key \"" + std::string(key) + "\"");
    if (auto d = decodeDate(*v, encoding)) return *d;
    throw JsonReadError("key \"" + std::string(key) + "\": not a date: " + v->dump());
}

std::optional<Date> JsonReader::optionalDate(std::string_view key, DateEncoding encoding) const
{
    return optionalDate({key}, encoding);
}

std::optional<Date> JsonReader::optionalDate(std::initializer_list<std::string_view> keys, DateEncoding encoding) const
{
    const Json* v = find(keys);
    if (!v) return std::nullopt;
    if (auto d = decodeDate(*v, encoding)) return d;
    throw JsonReadError("key \"" + std::string(*keys.begin()) + "\": not a date: " + v->dump());
}

JsonWriter& JsonWriter::setDate(std::string_view key, Date date, DateEncoding encoding)
{
    object_[std::string(key)] = encodeDate(date, encoding);
    return *this;
}

JsonWriter& JsonWriter::setOptionalDate(std::string_view key, const std::optional<Date>& date, DateEncoding encoding)
{
    if (date) object_[std::string(key)] = encodeDate(*date, encoding);
    return *this;
}

std::string scalarText(const Json& value)
{
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (!value.is_number_float()) return {};
    const double number = value.get<double>();
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

const Json* memberObject(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return nullptr;
    return &*it;
}

} // namespace quendral
