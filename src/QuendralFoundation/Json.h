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

#include <cstddef>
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

/// A record could not be read. It carries what kind of failure it was, the
/// key at fault and the path to it ("errors.message"), and `what()` is built
/// from those and a fixed detail, so that no message quotes the value read.
class JsonReadError : public std::runtime_error {
public:
    enum class Kind { dataCorrupted, typeMismatch, keyNotFound, valueNotFound };

    /// A failure of the value at hand (no key): `detail` names the problem.
    explicit JsonReadError(const std::string& detail) : JsonReadError(Kind::dataCorrupted, {}, {}, detail) {}
    JsonReadError(Kind kind, std::string key, std::string path, std::string detail = {});

    Kind kind() const { return kind_; }
    /// The member at fault; empty when the failure is the value itself.
    const std::string& key() const { return key_; }
    /// The members from the top down to the value at fault, joined by "."; empty at the top.
    const std::string& path() const { return path_; }
    const std::string& detail() const { return detail_; }
    /// "data_corrupted", "type_mismatch", "key_not_found", "value_not_found".
    static std::string_view kindName(Kind kind);
    /// The same failure seen from the object that holds `parentKey`.
    JsonReadError nestedUnder(std::string_view parentKey) const;

private:
    Kind kind_;
    std::string key_;
    std::string path_;
    std::string detail_;
};

/// How a record stores its dates.
enum class DateEncoding {
    iso8601,           ///< "2026-12-16T20:26:00Z" (reading also accepts fractional seconds)
    iso8601Fractional, ///< "2026-12-16T20:26:00.123Z"
    referenceSeconds,  ///< seconds since 2001-01-01T00:00:00Z as a JSON number
};

Json encodeDate(Date date, DateEncoding encoding = DateEncoding::iso8601);
/// Reads a date in `encoding`; ISO forms also accept the other ISO form, and a
/// reference-seconds reader also accepts a numeric string. Nothing when
/// unreadable, including dates outside the years 0001 to 9999.
std::optional<Date> decodeDate(const Json& value, DateEncoding encoding = DateEncoding::iso8601);

/// A short description of a value for an error message: a number, boolean or
/// null as written, a text quoted and cut to a few dozen characters, and an
/// array or object by its kind only. A damaged file's whole value is never
/// quoted (it can be huge, or nested deeply enough to overflow the stack).
std::string jsonExcerpt(const Json& value);

/// Parses JSON text; throws JsonReadError with the parser's message.
Json parseJson(std::string_view text);
/// Parses JSON text; nothing when it is not JSON.
std::optional<Json> tryParseJson(std::string_view text);
/// The same for text from a model or a file that only its top levels matter
/// in: nothing also when arrays and objects nest deeper than `maximumDepth`
/// (the top-level value is depth 1), so no later walk of the value can be
/// driven deep by its input.
std::optional<Json> tryParseJson(std::string_view text, std::size_t maximumDepth);
/// Pretty-printed (two spaces), keys sorted, UTF-8 kept as is.
std::string prettySorted(const Json& value);
/// Compact, keys sorted.
std::string compact(const Json& value);

// Files that hold one large array of records (drafts, usage reports) are read
// and written a record at a time, so that the file never becomes one document
// in memory.

/// The byte ranges of the top-level array's elements in `text`, in order.
/// Only the structure is checked here (an array, closed, nothing after it,
/// nesting at most `maximumNesting` deep); each element is parsed on its own.
/// Throws JsonReadError.
std::vector<std::string_view> jsonArrayElements(std::string_view text, int maximumNesting);

/// The same for a file read a part at a time: each `read` takes the next
/// bytes and answers the elements they complete (views that last until the
/// next call), so only one part and one element are in memory at once;
/// `finish` after the last bytes checks that the array was closed.
class JsonArrayReader {
public:
    explicit JsonArrayReader(int maximumNesting) : maximumNesting_(maximumNesting) {}
    std::vector<std::string_view> read(std::string_view bytes);
    void finish() const;
    /// Where an element the last `read` answered starts in the whole text
    /// read so far, counted in bytes from the first.
    std::uint64_t offsetOf(std::string_view element) const
    {
        return bufferOffset_ + static_cast<std::uint64_t>(element.data() - buffer_.data());
    }

    /// Where the scan of an array stands, between one piece of text and the next.
    struct Scan {
        int maximumNesting = 0;
        bool opened = false;
        bool closed = false;
        bool inString = false;
        bool escaped = false;
        bool sawContent = false;
        int depth = 0;
        std::size_t elementsSeen = 0;
        /// Where the element being read starts.
        std::size_t elementStart = 0;
        /// Scans `text` from `from`; appends the elements completed there.
        void scan(std::string_view text, std::size_t from, std::vector<std::string_view>& completed);
        void finish() const;
    };

private:
    int maximumNesting_;
    Scan scan_{.maximumNesting = maximumNesting_};
    std::string buffer_;
    /// Where the buffer's first byte lies in the whole text.
    std::uint64_t bufferOffset_ = 0;
};
/// One element as it stands inside `prettySorted` of an array that holds it:
/// pretty-printed with sorted keys, every line indented one level.
std::string prettySortedArrayElement(const Json& value);
/// The text of `prettySorted` of an array, as pieces around `elements` (each
/// made by `prettySortedArrayElement`): written one after the other they are
/// the same bytes, without the elements ever being joined in memory.
std::vector<std::string_view> prettyArrayPieces(const std::vector<std::string_view>& elements);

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
        throw std::invalid_argument("expected a whole number in range, found " + jsonExcerpt(v));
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
    T required(std::string_view key) const
    {
        return required<T>({key});
    }
    template <class T>
    T required(std::initializer_list<std::string_view> keys) const
    {
        const Json* v = find(keys);
        if (!v) throw missingKeyError(*keys.begin());
        return convert<T>(*v, *keys.begin());
    }

    template <class T>
    std::optional<T> optional(std::string_view key) const
    {
        return optional<T>({key});
    }
    template <class T>
    std::optional<T> optional(std::initializer_list<std::string_view> keys) const
    {
        const Json* v = find(keys);
        if (!v) return std::nullopt;
        return convert<T>(*v, *keys.begin());
    }

    template <class T>
    T value(std::string_view key, T fallback) const
    {
        return value<T>({key}, std::move(fallback));
    }
    template <class T>
    T value(std::initializer_list<std::string_view> keys, T fallback) const
    {
        const Json* v = find(keys);
        if (!v) return fallback;
        return convert<T>(*v, *keys.begin());
    }

    /// Like value(), but a present value that cannot be read also gives the fallback.
    template <class T>
    T lenient(std::string_view key, T fallback) const
    {
        return lenient<T>({key}, std::move(fallback));
    }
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

    // Lenient reads for answers that send one field in several JSON forms. None
    // of them fails: a value that no form reads is absent. With several keys,
    // each is tried in turn and the first that yields a value wins.

    /// Text, trimmed (blank text gives nothing and no other form is tried); else
    /// an integer's digits, another number's shortest text, or "true"/"false".
    std::optional<std::string> decodeFlexibleStringIfPresent(std::string_view key) const;
    std::optional<std::string> decodeFlexibleStringIfPresent(std::initializer_list<std::string_view> keys) const;
    /// A boolean; a whole number (not 0: true); trimmed text, any case: true/1/yes/y, false/0/no/n.
    std::optional<bool> decodeFlexibleBoolIfPresent(std::string_view key) const;
    std::optional<bool> decodeFlexibleBoolIfPresent(std::initializer_list<std::string_view> keys) const;
    /// A 64-bit whole number, or text of an optional sign and decimal digits only.
    std::optional<long long> decodeFlexibleIntIfPresent(std::string_view key) const;
    std::optional<long long> decodeFlexibleIntIfPresent(std::initializer_list<std::string_view> keys) const;
    /// An array whose every element reads as T; else, when the key is present
    /// (null included), the value read as one T gives a list of one.
    template <class T>
    std::optional<std::vector<T>> decodeArrayOrSingle(std::string_view key) const
    {
        const auto it = object_.find(std::string(key));
        if (it == object_.end()) return std::nullopt;
        if (it->is_array()) {
            try {
                std::vector<T> list;
                list.reserve(it->size());
                for (const auto& element : *it) list.push_back(json_detail::strictGet<T>(element));
                return list;
            } catch (const std::exception&) {
            }
        }
        try {
            return std::vector<T>{json_detail::strictGet<T>(*it)};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    template <class T>
    std::optional<std::vector<T>> decodeArrayOrSingle(std::initializer_list<std::string_view> keys) const
    {
        for (auto key : keys) {
            if (auto list = decodeArrayOrSingle<T>(key)) return list;
        }
        return std::nullopt;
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
        } catch (const JsonReadError& e) {
            throw e.nestedUnder(key);
        } catch (const std::exception& e) {
            throw JsonReadError(JsonReadError::Kind::typeMismatch, std::string(key), std::string(key), e.what());
        }
    }
    /// keyNotFound, or valueNotFound when the key holds null.
    JsonReadError missingKeyError(std::string_view key) const;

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
        if (value)
            object_[std::string(key)] = *value;
        else
            object_[std::string(key)] = nullptr;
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
    throw JsonReadError("unknown value " + jsonExcerpt(json));
}

} // namespace quendral

/// Defines to_json/from_json for an enumeration from its raw-value table. Use
/// in the record's .cpp, inside namespace quendral, after declaring
///   void to_json(nlohmann::json&, const Type&); void from_json(const nlohmann::json&, Type&);
/// in its header.
#define QUENDRAL_JSON_ENUM(Type, table)                                                                      \
    void to_json(::nlohmann::json& json, const Type& value) { json = ::quendral::enumToJson(table, value); } \
    void from_json(const ::nlohmann::json& json, Type& value) { value = ::quendral::enumFromJson(table, json); }
