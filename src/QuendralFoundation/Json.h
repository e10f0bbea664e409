#pragma once
// Reader and writer helpers for records' to_json/from_json. Include this only
// from .cpp files; record headers include <nlohmann/json_fwd.hpp>.
//
// The tolerance rule of each record reads in a few lines:
//   JsonReader r(json);
//   out.id = r.required<std::string>("id");              // missing, null or wrong type: error
//   out.note = r.optional<std::string>("note");           // missing or null: absent
//   out.count = r.value<int>("count", 0);                 // missing or null: the default
//   out.title = r.optional<std::string>({"title", "name"}); // newer key first, older key still read
//   out.savedAt = r.requiredDate("savedAt");              // ISO 8601 (fractional accepted)
//   out.kind = r.lenient<Kind>("kind", Kind::other);      // also when unreadable

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

using Json = nlohmann::json;

/// A record could not be read. `what()` names the key and the reason.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How a record stores its dates.
enum class DateEncoding {
    iso8601,           ///< "2026-12-16T20:26:00Z" (reading also accepts fractional seconds)
    iso8601Fractional, ///< "2026-12-16T20:26:00.123Z"
    referenceSeconds,  ///< seconds since 2001-01-01T00:00:00Z as a JSON number
};

Json encodeDate(Date date, DateEncoding encoding = DateEncoding::iso8601);
/// Reads a date in `encoding`; ISO forms also accept the other ISO form, and a
/// reference-seconds reader also accepts a numeric string. Nothing when unreadable.
std::optional<Date> decodeDate(const Json& value, DateEncoding encoding = DateEncoding::iso8601);

/// Parses JSON text; throws JsonReadError with the parser's message.
Json parseJson(std::string_view text);
/// Parses JSON text; nothing when it is not JSON.
std::optional<Json> tryParseJson(std::string_view text);
/// Pretty-printed (two spaces), keys sorted, UTF-8 kept as is.
std::string prettySorted(const Json& value);
/// Compact, keys sorted.
std::string compact(const Json& value);

// Tolerant readers shared by the answer readers and older files.

/// A number, or text that reads as one ("12.5", " 3 "). Nothing otherwise.
std::optional<double> flexibleNumber(const Json& value);
/// A whole number, or text or a float that is one.
std::optional<long long> flexibleInteger(const Json& value);
/// true/false, 1/0, and the words "true", "false", "yes", "no", "y", "n", "1", "0" (any case).
std::optional<bool> flexibleBool(const Json& value);
/// Text, or a number or boolean written as text. Nothing for null, arrays, objects.
std::optional<std::string> flexibleString(const Json& value);
/// An array of texts (non-text items written as text, nulls skipped), or a single value as a one-item list.
std::vector<std::string> flexibleStringArray(const Json& value);
/// The text form of a JSON number or boolean as model answers mean it: whole
/// numbers without a point ("12", also for 12.0), other numbers in their
/// shortest form ("12.5"), true as "1" and false as "0". Empty for other values.
std::string scalarText(const Json& value);
/// The value under `key` when it is an object; nullptr when the key is missing
/// or holds anything else, and when `object` is not an object.
const Json* memberObject(const Json& object, std::string_view key);

namespace json_detail {

// nlohmann converts true to 1, truncates 3.7 to 3 and wraps 1e20 when asked
// for an int; a record's reader treats those as the wrong type instead.
template <class T>
T strictGet(const nlohmann::json& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw std::invalid_argument(std::string("expected a boolean, found ") + v.type_name());
        return v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (std::in_range<T>(u)) return static_cast<T>(u);
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (std::in_range<T>(i)) return static_cast<T>(i);
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
            constexpr double upper = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0; // exclusive
            if (d >= lower && d < upper && static_cast<double>(static_cast<T>(d)) == d) return static_cast<T>(d);
        } else {
            throw std::invalid_argument(std::string("expected a whole number, found ") + v.type_name());
        }
        throw std::invalid_argument("expected a whole number in range, found " + v.dump());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) throw std::invalid_argument(std::string("expected a number, found ") + v.type_name());
        return v.get<T>();
    } else {
        return v.get<T>();
    }
}

} // namespace json_detail

class JsonReader {
public:
    /// Throws JsonReadError unless `object` is a JSON object.
    explicit JsonReader(const Json& object);

    /// The value under the first present, non-null key; nullptr when none.
    const Json* find(std::string_view key) const;
    const Json* find(std::initializer_list<std::string_view> keys) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    template <class T>
    T required(std::string_view key) const { return required<T>({key}); }
    template <class T>
    T required(std::initializer_list<std::string_view> keys) const
    {
        const Json* v = find(keys);
        if (!v) throw JsonReadError("missing key \"" + std::string(*keys.begin()) + "\"");
        return convert<T>(*v, *keys.begin());
    }

    template <class T>
    std::optional<T> optional(std::string_view key) const { return optional<T>({key}); }
    template <class T>
    std::optional<T> optional(std::initializer_list<std::string_view> keys) const
    {
        const Json* v = find(keys);
        if (!v) return std::nullopt;
        return convert<T>(*v, *keys.begin());
    }

    template <class T>
    T value(std::string_view key, T fallback) const { return value<T>({key}, std::move(fallback)); }
    template <class T>
    T value(std::initializer_list<std::string_view> keys, T fallback) const
    {
        const Json* v = find(keys);
        if (!v) return fallback;
        return convert<T>(*v, *keys.begin());
    }

    /// Like value(), but a present value that cannot be read also gives the fallback.
    template <class T>
    T lenient(std::string_view key, T fallback) const { return lenient<T>({key}, std::move(fallback)); }
    template <class T>
    T lenient(std::initializer_list<std::string_view> keys, T fallback) const
    {
        const Json* v = find(keys);
        if (!v) return fallback;
        try {
            return json_detail::strictGet<T>(*v);
        } catch (const std::exception&) {
            return fallback;
        }
    }

    Date requiredDate(std::string_view key, DateEncoding encoding = DateEncoding::iso8601) const;
    std::optional<Date> optionalDate(std::string_view key, DateEncoding encoding = DateEncoding::iso8601) const;
    std::optional<Date> optionalDate(std::initializer_list<std::string_view> keys,
                                     DateEncoding encoding = DateEncoding::iso8601) const;

    const Json& json() const { return object_; }

private:
    template <class T>
    static T convert(const Json& v, std::string_view key)
    {
        try {
            return json_detail::strictGet<T>(v);
        } catch (const std::exception& e) {
            throw JsonReadError("key \"" + std::string(key) + "\": " + e.what());
        }
    }

    const Json& object_;
};

class JsonWriter {
public:
    template <class T>
    JsonWriter& set(std::string_view key, const T& value)
    {
        object_[std::string(key)] = value;
        return *this;
    }
    /// Absent values are left out.
    template <class T>
    JsonWriter& setOptional(std::string_view key, const std::optional<T>& value)
    {
        if (value) object_[std::string(key)] = *value;
        return *this;
    }
    /// Absent values are written as null (for records whose files carry explicit nulls).
    template <class T>
    JsonWriter& setOptionalOrNull(std::string_view key, const std::optional<T>& value)
    {
        if (value) object_[std::string(key)] = *value;
        else object_[std::string(key)] = nullptr;
        return *this;
    }
    JsonWriter& setDate(std::string_view key, Date date, DateEncoding encoding = DateEncoding::iso8601);
    JsonWriter& setOptionalDate(std::string_view key, const std::optional<Date>& date,
                                DateEncoding encoding = DateEncoding::iso8601);

    Json take() { return std::move(object_); }
    const Json& json() const { return object_; }

private:
    Json object_ = Json::object();
};

template <class E, std::size_t N>
Json enumToJson(const EnumTable<E, N>& table, E value)
{
    return std::string(table.raw(value));
}

template <class E, std::size_t N>
E enumFromJson(const EnumTable<E, N>& table, const Json& json)
{
    if (!json.is_string()) throw JsonReadError("expected text for an enumeration");
    const auto& text = json.get_ref<const std::string&>();
    if (auto v = table.fromRaw(text)) return *v;
    throw JsonReadError("unknown value \"" + text + "\"");
}

} // namespace quendral

/// Defines to_json/from_json for an enumeration from its raw-value table. Use
/// in the record's .cpp, inside namespace quendral, after declaring
///   void to_json(nlohmann::json&, const Type&); void from_json(const nlohmann::json&, Type&);
/// in its header.
#define QUENDRAL_JSON_ENUM(Type, table)                                                             \
    void to_json(::nlohmann::json& json, const Type& value) { json = ::quendral::enumToJson(table, value); } \
    void from_json(const ::nlohmann::json& json, Type& value) { value = ::quendral::enumFromJson(table, json); }
