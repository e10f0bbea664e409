/*
 * Parses JSON text into a tree, turns tree values into plain C++ values, and writes trees back as
 * text. Parsing runs through SAX builders that add range and depth checks to nlohmann's own tree
 * builder, and failures come out either as JsonReadError or as an empty optional. The flexible
 * readers accept a value in several spellings and give nothing when none fits, while the date
 * readers of JsonReader throw on a value that is present but unreadable. Large arrays can skip the
 * tree: a scanner cuts them into views of their elements, chunk by chunk if needed, and its state
 * must carry over from one chunk to the next.
 */
#include "QuendralFoundation/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "QuendralFoundation/Locale.h"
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
    // from_chars takes a minus but no plus, so the plus is removed by hand. Without the check for
    // a minus after it, "+-5" would then read as -5.
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-') return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The end check refuses trailing text such as "12abc", and isfinite refuses "inf" and "nan",
    // which from_chars accepts. Empty text fails with an error code.
    if (ec != std::errc() || end != view.data() + view.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> integerFromText(std::string_view raw)
{
    return locale::parseStrictDecimalInteger(trimmedAscii(raw));
}

std::optional<long long> wholeNumber(double value)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The bounds are uneven because -2^63 fits in a long long and 2^63 does not. They must be
    // checked before the cast, which is undefined for a value out of range. 12.0 passes and 12.5
    // gives nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<long long>(value);
}

// Only ever the kind, the path and a fixed detail: never the value read.
std::string jsonReadErrorMessage(JsonReadError::Kind kind, const std::string& path, const std::string& detail)
{
    using Kind = JsonReadError::Kind;
    std::string reason = detail;
    // A null replaces whatever detail was given. With the path "item.price" the message becomes:
    // key "item.price": null where a value is required.
    if (kind == Kind::valueNotFound) reason = "null where a value is required";
    // With no detail the kind's name serves as the reason, except for a missing key, whose message
    // already says what is wrong.
    if (reason.empty() && kind != Kind::keyNotFound) reason = std::string(JsonReadError::kindName(kind));
    if (path.empty()) return reason;
    std::string message = (kind == Kind::keyNotFound ? "missing key \"" : "key \"") + path + "\"";
    return reason.empty() ? message : message + ": " + reason;
}

// Tries the keys in order and returns the first value that reads, so a key that is present but
// unreadable does not end the search. The test is on the optional, not on its content: a bool read
// as false still counts as found.
template <class Read>
auto firstReadable(std::initializer_list<std::string_view> keys, Read read) -> decltype(read(std::string_view()))
{
    for (auto key : keys) {
        if (auto value = read(key)) return value;
    }
    return std::nullopt;
}

} // namespace

// The base class is built before the members, so the message is made from path and detail before
// they are moved from.
JsonReadError::JsonReadError(Kind kind, std::string key, std::string path, std::string detail)
    : std::runtime_error(jsonReadErrorMessage(kind, path, detail)),
      kind_(kind),
      key_(std::move(key)),
      path_(std::move(path)),
      detail_(std::move(detail))
{
}

// These words also end up in error messages, as the reason when an error carries no detail.
std::string_view JsonReadError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::typeMismatch: return "type_mismatch";
    case Kind::keyNotFound: return "key_not_found";
    case Kind::valueNotFound: return "value_not_found";
    case Kind::dataCorrupted: break;
    }
    return "data_corrupted";
}

// Builds a new error because the message is fixed at construction. Called once per level on the
// way out, it grows the path from the front: "price" under "item" gives "item.price", and under
// "order" then "order.item.price". The key stays the innermost one, and the parent's key is used
// only where none was set.
JsonReadError JsonReadError::nestedUnder(std::string_view parentKey) const
{
    std::string path = path_.empty() ? std::string(parentKey) : std::string(parentKey) + "." + path_;
    return JsonReadError(kind_, key_.empty() ? std::string(parentKey) : key_, std::move(path), detail_);
}

Json encodeDate(Date value, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::iso8601: return date::iso8601(value);
    case DateEncoding::iso8601Fractional: return date::iso8601Fractional(value);
    case DateEncoding::referenceSeconds: return date::referenceSeconds(value);
    }
    return date::iso8601(value);
}

std::optional<Date> decodeDate(const Json& value, DateEncoding encoding)
{
    switch (encoding) {
    case DateEncoding::iso8601:
    case DateEncoding::iso8601Fractional:
        // Both text encodings share one parser, so the choice between them matters for writing,
        // not for reading.
        if (!value.is_string()) return std::nullopt;
        return date::parseIso8601(value.get_ref<const std::string&>());
    case DateEncoding::referenceSeconds:
        if (value.is_boolean()) return std::nullopt;
        // Seconds may also arrive as text, since flexibleNumber reads "12.5" as well as 12.5.
        if (auto seconds = flexibleNumber(value)) return date::tryFromReferenceSeconds(*seconds);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string jsonExcerpt(const Json& value)
{
    constexpr std::size_t longest = 40; // bytes of a text quoted
    switch (value.type()) {
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        // The replace handler keeps invalid UTF-8 from throwing here, which matters because an
        // excerpt may be wanted for exactly such a value.
        if (text.size() <= longest) return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        // text[cut] is the first byte left out. If a three-byte character fills bytes 39 to 41,
        // byte 40 is a continuation byte, so the cut moves back to 39 and the whole character is
        // dropped.
        std::size_t cut = longest;
        // Never inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        const std::string quoted = Json(text.substr(0, cut)).dump(-1, ' ', false, Json::error_handler_t::replace);
        // The closing quote is taken off so that the ellipsis lands inside the quotes. Escapes are
        // added after the cut, so the result can be longer than the limit on the text.
        return quoted.substr(0, quoted.size() - 1) + "…\"";
    }
    default: return value.dump();
    }
}

namespace {

// The parser's own tree builder, except that a number too small for a double
// is refused as the parser refuses one too large (1e400): both would
// otherwise be read as a number they are not (1e-400 as 0).
class RangeCheckingJsonBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using nlohmann::detail::json_sax_dom_parser<Json>::json_sax_dom_parser;

    // The parser is a template over the builder's type, so this function takes effect by hiding
    // the base's, with no virtual call. It must therefore keep the base's signature, and the
    // builder must be passed to sax_parse as its own type.
    bool number_float(Json::number_float_t value, const Json::string_t& literal)
    {
        if (value == 0 && hasNonZeroMantissaDigit(literal)) {
            underflowed_ = true;
            // Returning false stops the parse without an exception; the flag lets parseJson tell
            // this stop from others.
            return false;
        }
        return nlohmann::detail::json_sax_dom_parser<Json>::number_float(value, literal);
    }

    bool underflowed() const { return underflowed_; }

private:
    static bool hasNonZeroMantissaDigit(const std::string& literal)
    {
        for (const char c : literal) {
            // Exponent digits do not make a number nonzero: "0.0e5" is a true zero and passes,
            // while "1e-400" has a 1 before the exponent and is refused.
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return true;
        }
        return false;
    }

    bool underflowed_ = false;
};

// The same builder, refusing arrays and objects nested deeper than a limit.
class DepthCappedJsonBuilder : public RangeCheckingJsonBuilder {
public:
    DepthCappedJsonBuilder(Json& value, std::size_t maximumDepth)
        : RangeCheckingJsonBuilder(value, false), maximumDepth_(maximumDepth)
    {
    }

    // The depth is checked first, so a refused object is not added to the tree. Every successful
    // start is paired with an end, which brings the depth back down for siblings.
    bool start_object(std::size_t length) { return enter() && RangeCheckingJsonBuilder::start_object(length); }
    bool end_object()
    {
        --depth_;
        return RangeCheckingJsonBuilder::end_object();
    }
    bool start_array(std::size_t length) { return enter() && RangeCheckingJsonBuilder::start_array(length); }
    bool end_array()
    {
        --depth_;
        return RangeCheckingJsonBuilder::end_array();
    }

private:
    // Counts the new level before comparing: a limit of 2 takes [[1]] and refuses [[[1]]]. A limit
    // of 0 leaves only scalars.
    bool enter() { return ++depth_ <= maximumDepth_; }

    std::size_t maximumDepth_ = 0;
    std::size_t depth_ = 0;
};

} // namespace

Json parseJson(std::string_view text)
{
    // The parser's own message quotes the text it stopped at; a position does not.
    Json value;
    // With exceptions allowed, a syntax error arrives as parse_error and carries its byte
    // position. Only a builder that returns false reaches the throw after sax_parse.
    RangeCheckingJsonBuilder builder(value, true);
    try {
        if (!Json::sax_parse(text, &builder)) {
            // The handlers below let this pass, because JsonReadError is a std::runtime_error and
            // not one of the library's own exceptions.
            throw JsonReadError(builder.underflowed() ? "not valid JSON (a number below the range of a double)"
                                                      : "not valid JSON");
        }
    } catch (const Json::parse_error& e) {
        throw JsonReadError("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception&) {
        // Takes the library's other errors, such as a number too large for a double. It has to
        // follow the parse_error handler, since that type derives from this one.
        throw JsonReadError("not valid JSON");
    }
    return value;
}

std::optional<Json> tryParseJson(std::string_view text)
{
    Json value;
    // With exceptions turned off, bad syntax makes sax_parse return false, so failure shows as an
    // empty optional.
    RangeCheckingJsonBuilder builder(value, false);
    if (!Json::sax_parse(text, &builder) || value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<Json> tryParseJson(std::string_view text, std::size_t maximumDepth)
{
    Json value;
    DepthCappedJsonBuilder builder(value, maximumDepth);
    if (!Json::sax_parse(text, &builder) || value.is_discarded()) return std::nullopt;
    return value;
}

std::string prettySorted(const Json& value)
{
    // Objects are std::maps, so keys come out sorted; invalid UTF-8 is replaced rather than thrown on.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Cuts the array at its top-level commas without parsing the elements. All state lives in the
// Scan, so text may end anywhere, even inside a string; the next call passes the first unscanned
// byte as from, with elementStart still valid for the text it passes. The views added to completed
// point into text and keep the blanks around an element: "[1, 2]" gives "1" and " 2".
void JsonArrayReader::Scan::scan(std::string_view text, std::size_t from, std::vector<std::string_view>& completed)
{
    const auto isBlankByte = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t position = from; position < text.size(); ++position) {
        const char c = text[position];
        if (closed) {
            if (!isBlankByte(c)) throw JsonReadError("unexpected text after the array of records");
            continue;
        }
        if (!opened) {
            if (isBlankByte(c)) continue;
            if (c != '[') throw JsonReadError("expected an array of records");
            opened = true;
            elementStart = position + 1;
            continue;
        }
        // Inside a string, commas and brackets are plain text. The escaped flag outlives the call,
        // so a chunk that ends on a backslash still keeps the next chunk's first quote from
        // closing the string.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            sawContent = true;
        } else if (c == '[' || c == '{') {
            // The outer array is not counted: with a maximum of 1, [[1]] passes and [[[1]]]
            // throws.
            if (++depth > maximumNesting) throw JsonReadError("records nested too deeply");
            // An opening bracket counts as content, so an element that is itself empty, as in
            // "[[]]", is still handed out.
            sawContent = true;
        } else if (depth > 0 && (c == ']' || c == '}')) {
            --depth;
        } else if (depth == 0 && c == ',') {
            completed.push_back(text.substr(elementStart, position - elementStart));
            ++elementsSeen;
            elementStart = position + 1;
            sawContent = false;
        } else if (depth == 0 && c == ']') {
            // Tells "[]" or "[ ]", which have no elements, from "[1,]", where the comma has
            // already promised another. The latter hands out "1" and then an empty view, so the
            // stray comma is not hidden from whoever parses the elements.
            if (sawContent || elementsSeen > 0) {
                completed.push_back(text.substr(elementStart, position - elementStart));
                ++elementsSeen;
            }
            closed = true;
            // Moving past the bracket lets the next read drop the last element too.
            elementStart = position + 1;
        } else if (!isBlankByte(c)) {
            sawContent = true;
        }
    }
}

// To be called once all the text has been scanned. Empty or blank text fails the first check, and
// an array cut short fails the second.
void JsonArrayReader::Scan::finish() const
{
    if (!opened) throw JsonReadError("expected an array of records");
    if (!closed) throw JsonReadError("the array of records is not closed");
}

// Does in one pass what JsonArrayReader does in chunks. The views point into text, which must
// outlive them.
std::vector<std::string_view> jsonArrayElements(std::string_view text, int maximumNesting)
{
    JsonArrayReader::Scan scan{.maximumNesting = maximumNesting};
    std::vector<std::string_view> elements;
    scan.scan(text, 0, elements);
    scan.finish();
    return elements;
}

// The returned views point into buffer_ and hold only until the next call, which erases and
// appends. After "[1,2" has given "1", the call with ",3]" drops three bytes, keeps "2", scans
// from index 1 of "2,3]" and gives "2" and "3".
std::vector<std::string_view> JsonArrayReader::read(std::string_view bytes)
{
    // What earlier calls handed out goes; the element being read stays.
    const std::size_t consumed = std::min(scan_.elementStart, buffer_.size());
    buffer_.erase(0, consumed);
    bufferOffset_ += consumed;
    // The start is an index into buffer_, so it has to shift by exactly what was erased.
    scan_.elementStart -= consumed;
    // Taken before the append: the kept bytes have been scanned already, and a second pass would
    // count their quotes and brackets twice.
    const std::size_t from = buffer_.size();
    buffer_.append(bytes);
    std::vector<std::string_view> completed;
    scan_.scan(buffer_, from, completed);
    return completed;
}

void JsonArrayReader::finish() const { scan_.finish(); }

// Indents every line by two spaces, as the element would stand inside a pretty-printed array. Line
// breaks within strings are escaped in the dump, so each one found here is layout and the indent
// cannot alter a text.
std::string prettySortedArrayElement(const Json& value)
{
    const std::string element = prettySorted(value);
    std::string indented;
    indented.reserve(element.size() + element.size() / 8 + 2);
    indented += "  ";
    std::size_t start = 0;
    for (std::size_t end = element.find('\n'); end != std::string::npos; end = element.find('\n', start)) {
        indented.append(element, start, end + 1 - start);
        indented += "  ";
        start = end + 1;
    }
    indented.append(element, start);
    return indented;
}

// Joined in order, the pieces give the same bytes as prettySorted on the whole array, provided
// each element came from prettySortedArrayElement. The elements are only viewed, so their text
// must outlive the pieces.
std::vector<std::string_view> prettyArrayPieces(const std::vector<std::string_view>& elements)
{
    // An empty array is written on one line, as the library's dump does it.
    if (elements.empty()) return {"[]"};
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * elements.size() + 1);
    pieces.emplace_back("[\n");
    for (std::size_t index = 0; index < elements.size(); ++index) {
        pieces.push_back(elements[index]);
        pieces.emplace_back(index + 1 < elements.size() ? ",\n" : "\n");
    }
    pieces.emplace_back("]");
    return pieces;
}

// Booleans give nothing. Integers beyond 2^53 may be rounded, so flexibleInteger is the one to use
// where every digit counts.
std::optional<double> flexibleNumber(const Json& value)
{
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return numberFromText(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<long long> flexibleInteger(const Json& value)
{
    if (value.is_number_integer()) {
        // The parser stores integers without a minus sign as unsigned, and a plain cast would turn
        // those above the long long range negative.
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
        // Reading as an integer comes first because a double would lose digits: "9007199254740993"
        // would become 9007199254740992. The second try takes spellings such as "1e3", which gives
        // 1000.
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
        // Only 1 and 0 count, also when written 1.0 or 0.0; 2 gives nothing. JsonReader's own
        // reader is looser with numbers.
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

// Text comes back untrimmed and may be empty, unlike in JsonReader::decodeFlexibleStringIfPresent.
// Null, arrays and objects give nothing.
std::optional<std::string> flexibleString(const Json& value)
{
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

// Items that do not read as text are dropped, so positions may not match the source array. A lone
// scalar becomes a list of one, and null or an object gives an empty list.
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
    if (!object.is_object()) {
        throw JsonReadError(JsonReadError::Kind::typeMismatch, {}, {},
                            std::string("expected an object, found ") + object.type_name());
    }
}

// Meant for a key that find has just failed on: if the key is there after all, its value must be
// null, which is how the two kinds are told apart.
JsonReadError JsonReader::missingKeyError(std::string_view key) const
{
    const bool isNull = object_.contains(std::string(key));
    return JsonReadError(isNull ? JsonReadError::Kind::valueNotFound : JsonReadError::Kind::keyNotFound,
                         std::string(key), std::string(key));
}

std::optional<std::string> JsonReader::decodeFlexibleStringIfPresent(std::string_view key) const
{
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        std::string text = text::trimmed(v->get_ref<const std::string&>());
        // Blank text counts as absent, which also lets the variant with several keys move on to
        // the next one.
        if (text.empty()) return std::nullopt;
        return text;
    }
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<long long>::max())) {
        // An unsigned value beyond the long long range is written as a double, so
        // 18446744073709551615 becomes 1.8446744073709552e+19.
        return Json(v->get<double>()).dump();
    }
    if (v->is_number() || v->is_boolean()) return v->dump();
    return std::nullopt;
}

std::optional<bool> JsonReader::decodeFlexibleBoolIfPresent(std::string_view key) const
{
    const Json* v = find(key);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) {
        try {
            // Any integer other than 0 is true here, so the number 2 gives true while the text "2"
            // gives nothing.
            return json_detail::strictGet<long long>(*v) != 0;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (!v->is_string()) return std::nullopt;
    const std::string word = text::lowercased(text::trimmed(v->get_ref<const std::string&>()));
    if (word == "true" || word == "1" || word == "yes" || word == "y") return true;
    if (word == "false" || word == "0" || word == "no" || word == "n") return false;
    return std::nullopt;
}

std::optional<long long> JsonReader::decodeFlexibleIntIfPresent(std::string_view key) const
{
    const Json* v = find(key);
    if (!v) return std::nullopt;
    try {
        // A failure here is not final; the value gets a second chance as text below.
        return json_detail::strictGet<long long>(*v);
    } catch (const std::exception&) {
    }
    // Going through the text reader takes " 12 " as 12. There is no further try as a double, as
    // there is in flexibleInteger.
    const auto text = decodeFlexibleStringIfPresent(key);
    if (!text) return std::nullopt;
    return locale::parseStrictDecimalInteger(*text);
}

std::optional<std::string> JsonReader::decodeFlexibleStringIfPresent(std::initializer_list<std::string_view> keys) const
{
    return firstReadable(keys, [this](std::string_view key) { return decodeFlexibleStringIfPresent(key); });
}

std::optional<bool> JsonReader::decodeFlexibleBoolIfPresent(std::initializer_list<std::string_view> keys) const
{
    return firstReadable(keys, [this](std::string_view key) { return decodeFlexibleBoolIfPresent(key); });
}

std::optional<long long> JsonReader::decodeFlexibleIntIfPresent(std::initializer_list<std::string_view> keys) const
{
    return firstReadable(keys, [this](std::string_view key) { return decodeFlexibleIntIfPresent(key); });
}

// A null is treated as absent, and callers that must tell the two apart use missingKeyError. The
// pointer leads into object_, so it lasts no longer than the element it points to.
const Json* JsonReader::find(std::string_view key) const
{
    const auto it = object_.find(std::string(key));
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

// Stops at the first key with a value that is not null, even if that value later proves
// unreadable; firstReadable would go on to the next key.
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
    if (!v) throw missingKeyError(key);
    if (auto d = decodeDate(*v, encoding)) return *d;
    throw JsonReadError(JsonReadError::Kind::dataCorrupted, std::string(key), std::string(key), "not a date");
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
    // The first key stands for the whole list in the error. The list cannot be empty here, since
    // find would have returned null.
    const std::string key(*keys.begin());
    throw JsonReadError(JsonReadError::Kind::dataCorrupted, key, key, "not a date");
}

JsonWriter& JsonWriter::setDate(std::string_view key, Date date, DateEncoding encoding)
{
    object_[std::string(key)] = encodeDate(date, encoding);
    return *this;
}

// Without a date nothing is written, not even a null, and a value already stored under the key
// stays.
JsonWriter& JsonWriter::setOptionalDate(std::string_view key, const std::optional<Date>& date, DateEncoding encoding)
{
    if (date) object_[std::string(key)] = encodeDate(*date, encoding);
    return *this;
}

std::string scalarText(const Json& value)
{
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    // Has to come before the signed test, which is also true for unsigned values and would turn
    // those above the int64 range negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (!value.is_number_float()) return {};
    const double number = value.get<double>();
    // Whole doubles below 1e15 are written as integers, so 3.0 gives "3". The size check also
    // keeps the cast in range.
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15) {
        return std::to_string(static_cast<long long>(number));
    }
    char buffer[64];
    // Gives the shortest text that reads back as the same double, at most 24 characters, so the
    // buffer cannot run out. 2.5 gives "2.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// A member of another type is treated like a missing one. The library's find also returns end when
// the outer value is not an object, so that case gives null too.
const Json* memberObject(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return nullptr;
    return &*it;
}

} // namespace quendral
