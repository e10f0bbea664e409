/*
 * Checks JSON reading and writing through a small record, Sample, whose from_json and to_json use
 * a different reader or writer call for nearly every field. Text goes through parseJson into a
 * Json value, from_json pulls the fields out with JsonReader, and a failed read surfaces as
 * JsonReadError; JsonWriter runs the other way. Further tests cover enum tables, date encodings,
 * arrays read and written in parts, and readers that accept loosely typed values. No state is
 * shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

enum class Shade { light, dark, highContrast };
// Pairs each enumerator with its JSON text. The text need not match the C++ name, as highContrast
// and "high-contrast" show, and allCases() returns the cases in the order given here.
constexpr auto shadeTable = makeEnumTable<Shade>(EnumCase<Shade>{Shade::light, "light"},
                                                 EnumCase<Shade>{Shade::dark, "dark"},
                                                 EnumCase<Shade>{Shade::highContrast, "high-contrast"});
// nlohmann finds to_json and from_json by argument-dependent lookup, so they have to live in the
// same namespace as Shade.
void to_json(nlohmann::json& json, const Shade& value);
void from_json(const nlohmann::json& json, Shade& value);
QUENDRAL_JSON_ENUM(Shade, shadeTable)

struct Sample {
    std::string id;
    std::optional<std::string> title;
    int count = 0;
    Shade shade = Shade::light;
    Date savedAt;
    std::optional<Date> sentAt;
};

// get<Sample>() builds a default Sample and then calls this, so Sample must stay default
// constructible. The first field that throws ends the read, and no half-filled record reaches the
// caller.
void from_json(const Json& json, Sample& out)
{
    JsonReader r(json);
    out.id = r.required<std::string>("id");
    // Keys are tried in order, and a null counts as missing: {"title":null,"name":"Old"} gives
    // "Old", while a record with both texts keeps title.
    out.title = r.optional<std::string>({"title", "name"});
    // The default 7 differs from the member's own 0, so a count of 7 proves that the reader
    // supplied it.
    out.count = r.value<int>("count", 7);
    // An unreadable shade becomes light instead of failing the record. A count of the wrong type,
    // by contrast, throws.
    out.shade = r.lenient<Shade>("shade", Shade::light);
    out.savedAt = r.requiredDate("savedAt");
    // Stored as a number of seconds from 2001-01-01T00:00:00Z, not as text like savedAt. The
    // encoding has to match the one in to_json or sentAt will not read back.
    out.sentAt = r.optionalDate("sentAt", DateEncoding::referenceSeconds);
}

void to_json(Json& json, const Sample& in)
{
    JsonWriter w;
    // setOptional leaves the key out when there is no title; it does not write null.
    w.set("id", in.id).setOptional("title", in.title).set("count", in.count).set("shade", in.shade);
    w.setDate("savedAt", in.savedAt).setOptionalDate("sentAt", in.sentAt, DateEncoding::referenceSeconds);
    json = w.take();
}

struct Tag {
    std::string id;
    // EXPECT_EQ on std::vector<Tag> needs this comparison.
    friend bool operator==(const Tag&, const Tag&) = default;
};

void from_json(const Json& json, Tag& out) { out.id = JsonReader(json).required<std::string>("id"); }

Sample read(std::string_view text) { return parseJson(text).get<Sample>(); }

// Turns a failed read into its message. "no error" holds no quoted key, so a search for one fails
// when a read wrongly succeeds. Other exception types are not caught and fail the test that
// called.
std::string readError(std::string_view text)
{
    try {
        read(text);
    } catch (const JsonReadError& e) {
        return e.what();
    }
    return "no error";
}

TEST(JsonTest, ReaderAppliesRequiredOptionalDefaultAndOlderKeys)
{
    const Sample full = read(R"({"id":"A1","title":"New","name":"Old","count":3,"shade":"high-contrast",
                                 "savedAt":"2026-12-17T01:26:00Z","sentAt":0})");
    EXPECT_EQ(full.id, "A1");
    EXPECT_EQ(full.title, "New");
    EXPECT_EQ(full.count, 3);
    EXPECT_EQ(full.shade, Shade::highContrast);
    EXPECT_EQ(full.sentAt, date::parseIso8601("2001-01-01T00:00:00Z"));

    // Missing and null read alike: absent, default, or the older key.
    const Sample sparse = read(
        R"({"id":"A2","title":null,"name":"Old","count":null,"savedAt":"2026-12-17T01:26:00Z"})");
    EXPECT_EQ(sparse.title, "Old");
    EXPECT_EQ(sparse.count, 7);
    EXPECT_EQ(sparse.shade, Shade::light);
    EXPECT_FALSE(sparse.sentAt.has_value());
    // With neither key present the title is empty as an optional, which differs from holding an
    // empty string.
    EXPECT_FALSE(read(R"({"id":"A3","savedAt":"2026-12-17T01:26:00Z"})").title.has_value());

    // A lenient field falls back when its value is unknown or of the wrong type.
    EXPECT_EQ(read(R"({"id":"A4","shade":"sepia","savedAt":"2026-12-17T01:26:00Z"})").shade, Shade::light);
    EXPECT_EQ(read(R"({"id":"A4","shade":12,"savedAt":"2026-12-17T01:26:00Z"})").shade, Shade::light);
}

TEST(JsonTest, ReadErrorsNameTheKey)
{
    struct Case {
        std::string_view json;
        std::string_view mention;
    };
    // Each row spoils one field of an otherwise readable record. The mention includes the
    // quotation marks, so the message must name the key itself and not merely contain its letters.
    const Case cases[] = {
        {R"({"savedAt":"2026-12-17T01:26:00Z"})", "\"id\""},
        {R"({"id":null,"savedAt":"2026-12-17T01:26:00Z"})", "\"id\""},
        {R"({"id":5,"savedAt":"2026-12-17T01:26:00Z"})", "\"id\""},
        {R"({"id":"A","count":"many","savedAt":"2026-12-17T01:26:00Z"})", "\"count\""},
        {R"({"id":"A","title":[],"savedAt":"2026-12-17T01:26:00Z"})", "\"title\""},
        // No silent conversions to numbers: a boolean, a fraction, or out of range.
        {R"({"id":"A","count":true,"savedAt":"2026-12-17T01:26:00Z"})", "\"count\""},
        {R"({"id":"A","count":3.7,"savedAt":"2026-12-17T01:26:00Z"})", "\"count\""},
        {R"({"id":"A","count":1e20,"savedAt":"2026-12-17T01:26:00Z"})", "\"count\""},
        {R"({"id":"A","count":4294967296,"savedAt":"2026-12-17T01:26:00Z"})", "\"count\""},
        {R"({"id":"A"})", "\"savedAt\""},
        {R"({"id":"A","savedAt":"last Tuesday"})", "\"savedAt\""},
        {R"({"id":"A","savedAt":"2026-12-17T01:26:00Z","sentAt":"soon"})", "\"sentAt\""},
    };
    for (const auto& c : cases) {
        // The streamed text is evaluated only when the expectation fails.
        EXPECT_NE(readError(c.json).find(c.mention), std::string::npos) << c.json << " -> " << readError(c.json);
    }
    // A number written with a fraction part is still a valid int when that part is zero: 3.0 reads
    // as 3, though 3.7 above is refused.
    EXPECT_EQ(read(R"({"id":"A","count":3.0,"savedAt":"2026-12-17T01:26:00Z"})").count, 3);
    const Json numbers = {{"flag", 1}, {"ratio", 2}, {"big", 18446744073709551615ULL}};
    JsonReader r(numbers);
    // The strictness runs both ways: the number 1 is no boolean, just as true is no number. An
    // integer does widen to a double, so 2 reads as 2.0.
    EXPECT_THROW(r.required<bool>("flag"), JsonReadError);
    EXPECT_EQ(r.required<double>("ratio"), 2.0);
    // This is the largest 64-bit unsigned value. It fits uint64_t exactly, but a plain cast to
    // int64_t would turn it into -1, so the signed read has to throw.
    EXPECT_EQ(r.required<std::uint64_t>("big"), 18446744073709551615ULL);
    EXPECT_THROW(r.required<std::int64_t>("big"), JsonReadError);
    EXPECT_EQ(r.lenient<int>("big", -1), -1);
    // The constructor itself refuses anything but an object, before any key is asked for.
    EXPECT_THROW(JsonReader(Json::array()), JsonReadError);
    EXPECT_THROW(parseJson("{\"id\":"), JsonReadError);
    EXPECT_FALSE(tryParseJson("not json").has_value());
    EXPECT_EQ(tryParseJson("[1]"), Json::array({1}));
}

TEST(JsonTest, EnumTablesConvertBothWays)
{
    EXPECT_EQ(Json(Shade::highContrast), "high-contrast");
    EXPECT_EQ(Json("dark").get<Shade>(), Shade::dark);
    // Matching is case sensitive, so "Dark" is unknown although "dark" is a case.
    EXPECT_THROW(Json("Dark").get<Shade>(), JsonReadError);
    // The enumerator's number is not accepted in place of its text, even though 1 is the
    // underlying value of Shade::dark.
    EXPECT_THROW(Json(1).get<Shade>(), JsonReadError);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(shadeTable.allCases(), (std::array{Shade::light, Shade::dark, Shade::highContrast}));
    EXPECT_EQ(shadeTable.raw(Shade::dark), "dark");
}

TEST(JsonTest, DateEncodingsRoundTrip)
{
    const Date whole = *date::parseIso8601("2026-12-17T01:26:00Z");
    const Date fine = *date::parseIso8601("2026-12-17T01:26:00.250Z");

    // Whole-second encoding is the default and drops the quarter second without an error, so
    // writing this way loses precision.
    EXPECT_EQ(encodeDate(fine), "2026-12-17T01:26:00Z");
    EXPECT_EQ(encodeDate(fine, DateEncoding::iso8601Fractional), "2026-12-17T01:26:00.250Z");
    EXPECT_EQ(encodeDate(*date::parseIso8601("2001-01-01T00:00:00Z"), DateEncoding::referenceSeconds), Json(0.0));

    for (auto encoding : {DateEncoding::iso8601, DateEncoding::iso8601Fractional, DateEncoding::referenceSeconds}) {
        // iso8601 cannot carry the .250, so it is tried with the whole-second date; the other two
        // encodings must return the fraction intact.
        const Date d = encoding == DateEncoding::iso8601 ? whole : fine;
        EXPECT_EQ(decodeDate(encodeDate(d, encoding), encoding), d);
        // Through text too, as files store them.
        EXPECT_EQ(decodeDate(parseJson(compact(encodeDate(d, encoding))), encoding), d);
    }

    // The whole-seconds reader also takes fractional text and offsets; the
    // reference reader takes a numeric string.
    EXPECT_EQ(decodeDate("2026-12-17T01:26:00.250Z"), fine);
    // 20:26 at five hours behind UTC is 01:26 on the next day, so the offset also moves the date.
    EXPECT_EQ(decodeDate("2026-12-16T20:26:00-05:00"), whole);
    EXPECT_EQ(decodeDate("2026-12-17T01:26:00Z", DateEncoding::iso8601Fractional), whole);
    // 86400 seconds is one day, which leads from 2001-01-01 to 2001-01-02.
    EXPECT_EQ(decodeDate("86400", DateEncoding::referenceSeconds), date::parseIso8601("2001-01-02T00:00:00Z"));
    // Negative values reach back before 2001; this one lands exactly on the Unix epoch.
    EXPECT_EQ(decodeDate(-978307200, DateEncoding::referenceSeconds), date::fromUnixSeconds(0));

    // A bare number is not taken for a date unless the encoding asks for seconds, and a day
    // without a time is refused too.
    EXPECT_FALSE(decodeDate(12).has_value());
    EXPECT_FALSE(decodeDate("2026-12-17").has_value());
    // A boolean must not slip through as 1 second.
    EXPECT_FALSE(decodeDate(true, DateEncoding::referenceSeconds).has_value());
    EXPECT_FALSE(decodeDate("soon", DateEncoding::referenceSeconds).has_value());
}

TEST(JsonTest, ReferenceSecondsOutsideTheReadableYearsAreNoDate)
{
    // Covers both signs, and 1e300 both as a number and as text, since numeric strings are
    // accepted too and need the same range check.
    for (const Json& far : {Json(1e300), Json(-1e300), Json("1e300"), Json(252423993600.0)}) {
        EXPECT_FALSE(decodeDate(far, DateEncoding::referenceSeconds).has_value()) << far.dump();
    }
    // A clock reading with microseconds, written as files write it, reads back equal.
    const Date stamped = *date::parseIso8601("2026-12-17T01:26:00.123457Z");
    // The value is about 819 million seconds, where neighbouring doubles lie roughly 0.12
    // microseconds apart. Six decimals therefore survive, provided the text keeps enough digits.
    EXPECT_EQ(decodeDate(parseJson(prettySorted(encodeDate(stamped, DateEncoding::referenceSeconds))),
                         DateEncoding::referenceSeconds),
              stamped);
}

TEST(JsonTest, ReadErrorsNeverQuoteAWholeValue)
{
    // A damaged date nested 70,000 levels deep, and one as long as a photo.
    const std::size_t levels = 70'000;
    // nlohmann's dump recurses once per level, so putting this value whole into a message would
    // take 70,000 nested calls.
    const Json deep = parseJson("{\"at\":" + std::string(levels, '[') + std::string(levels, ']') + "}");
    const Json longText = {{"at", std::string(1'000'000, '7')}};
    for (const Json* record : {&deep, &longText}) {
        JsonReader r(*record);
        try {
            r.requiredDate("at");
            // ADD_FAILURE records the failure without throwing, so the catch below does not
            // swallow it.
            ADD_FAILURE() << "read a date";
        } catch (const JsonReadError& error) {
            EXPECT_NE(std::string(error.what()).find("\"at\""), std::string::npos) << error.what();
            // The limit covers the whole message, key included, however large the value is.
            EXPECT_LT(std::string(error.what()).size(), 120u);
        }
        // An optional date may be missing or null, but a value that is there and unreadable still
        // throws.
        EXPECT_THROW(r.optionalDate("at", DateEncoding::referenceSeconds), JsonReadError);
    }
    EXPECT_EQ(jsonExcerpt(Json::array({1, 2})), "an array");
    EXPECT_EQ(jsonExcerpt(Json("short")), "\"short\"");
    // The text has 40 characters but 42 bytes. The excerpt keeps 38 + 2 = 40 bytes and then an
    // ellipsis, cutting between the two-byte characters, because half of one would be invalid
    // UTF-8.
    EXPECT_EQ(jsonExcerpt(Json(std::string(38, 'x') + "\u00e9\u00e9")), "\"" + std::string(38, 'x') + "\u00e9…\"");
    EXPECT_EQ(jsonExcerpt(Json(12.5)), "12.5");
}

TEST(JsonTest, RecordsRoundTripAndWriteSortedPrettyText)
{
    Sample s;
    s.id = "Ä1";
    s.count = 2;
    s.shade = Shade::dark;
    s.savedAt = *date::parseIso8601("2026-12-17T01:26:00Z");
    const Json json = s;
    EXPECT_FALSE(json.contains("title"));
    EXPECT_FALSE(json.contains("sentAt"));
    EXPECT_EQ(prettySorted(json), "{\n"
                                  "  \"count\": 2,\n"
                                  "  \"id\": \"Ä1\",\n"
                                  "  \"savedAt\": \"2026-12-17T01:26:00Z\",\n"
                                  "  \"shade\": \"dark\"\n"
                                  "}");
    // nlohmann reads a braced list as an object when each item is a pair starting with a string,
    // which is how the value of "a" becomes an object. Sorting reaches into it, and its null is
    // kept.
    EXPECT_EQ(compact(Json{{"b", 1}, {"a", {{"d", nullptr}, {"c", "é"}}}}), R"({"a":{"c":"é","d":null},"b":1})");

    s.title = "T";
    s.sentAt = date::fromReferenceSeconds(12.5);
    const Sample back = parseJson(prettySorted(Json(s))).get<Sample>();
    EXPECT_EQ(back.id, s.id);
    EXPECT_EQ(back.title, s.title);
    EXPECT_EQ(back.shade, s.shade);
    EXPECT_EQ(back.savedAt, s.savedAt);
    EXPECT_EQ(back.sentAt, s.sentAt);

    JsonWriter w;
    // The two setters differ only for an empty optional: one writes null, the other leaves the key
    // out.
    w.setOptionalOrNull("gone", std::optional<int>{}).setOptional("skipped", std::optional<int>{});
    EXPECT_EQ(compact(w.json()), R"({"gone":null})");
}

// A file of records is read a part at a time: every way of cutting its bytes
// gives the elements a whole read gives, strings, escapes and nesting cut
// through included; a damaged array fails alike either way.
TEST(JsonTest, ArrayElementsReadInPartsAsWhole)
{
    // The first string holds a comma, a bracket, an escaped quote and a brace, none of which may
    // end the element. The third element ends in an escaped backslash, so the quote after it does
    // close the string.
    const std::string text = " [\n  {\"a\": \"x,]\\\"}\", \"b\": [1, {\"c\": 2}]},\n  3 ,\"s\\\\\", {} ]\n";
    const std::vector<std::string_view> whole = jsonArrayElements(text, 8);
    ASSERT_EQ(whole.size(), 4u);
    // An element starts right after the bracket or comma before it, leading white space included.
    // This one therefore has offset 2, after the space and the opening bracket.
    EXPECT_EQ(whole[0], "\n  {\"a\": \"x,]\\\"}\", \"b\": [1, {\"c\": 2}]}");
    EXPECT_EQ(whole[2], "\"s\\\\\"");
    // A size of 1 cuts between all bytes, and the full size hands over everything in one call.
    for (std::size_t partBytes = 1; partBytes <= text.size(); ++partBytes) {
        JsonArrayReader reader(8);
        std::vector<std::string> elements;
        std::vector<std::uint64_t> offsets;
        for (std::size_t at = 0; at < text.size(); at += partBytes) {
            for (const std::string_view element : reader.read(std::string_view(text).substr(at, partBytes))) {
                // An element cut across parts cannot be a view of any single part, so its text is
                // copied and its offset asked for before the next read.
                elements.emplace_back(element);
                offsets.push_back(reader.offsetOf(element));
            }
        }
        // Only the end of input shows that an array was never closed, so this call has to follow
        // the last part.
        reader.finish();
        EXPECT_EQ(elements, std::vector<std::string>(whole.begin(), whole.end())) << partBytes;
        // Each element's place in the whole text, however the parts fell.
        for (std::size_t index = 0; index < whole.size(); ++index)
            EXPECT_EQ(offsets[index], static_cast<std::uint64_t>(whole[index].data() - text.data())) << partBytes;
    }
    EXPECT_TRUE(jsonArrayElements(" [ ] ", 8).empty());
    EXPECT_EQ(jsonArrayElements("[{}]", 8).size(), 1u);

    // Returns the error message for damaged text read whole or one byte at a time. The declared
    // return type matters: what() belongs to the exception, so the message is copied into a string
    // before the exception is gone.
    const auto failure = [](std::string_view damaged, bool inParts) -> std::string {
        try {
            if (!inParts) {
                jsonArrayElements(damaged, 2);
                return "no error";
            }
            JsonArrayReader reader(2);
            for (const char c : damaged) reader.read(std::string_view(&c, 1));
            reader.finish();
        } catch (const JsonReadError& error) {
            return error.what();
        }
        return "no error";
    };
    for (const bool inParts : {false, true}) {
        EXPECT_NE(failure("", inParts).find("expected an array of records"), std::string::npos);
        EXPECT_NE(failure("{\"a\": 1}", inParts).find("expected an array of records"), std::string::npos);
        EXPECT_NE(failure("[1, 2", inParts).find("the array of records is not closed"), std::string::npos);
        EXPECT_NE(failure("[1] 2", inParts).find("unexpected text after the array of records"), std::string::npos);
        // Inside the outer array the record is three arrays deep, beyond the limit of 2 used by
        // both readers.
        EXPECT_NE(failure("[[[[1]]]]", inParts).find("records nested too deeply"), std::string::npos);
    }
}

// An array written an element at a time is the array pretty-printed whole.
TEST(JsonTest, ArrayPiecesAreThePrettyArray)
{
    // The first element spans several lines when printed, so its inner lines must already carry
    // the indentation they have inside the whole array.
    const Json array = Json::array({Json{{"b", 1}, {"a", Json::array({1, 2})}}, Json("x"), Json::object()});
    std::vector<std::string> elements;
    for (const Json& element : array) elements.push_back(prettySortedArrayElement(element));
    std::string joined;
    // The views are taken only once the vector is complete; growing it afterwards could move the
    // strings and leave the views dangling.
    for (const std::string_view piece : prettyArrayPieces({elements.begin(), elements.end()})) joined += piece;
    EXPECT_EQ(joined, prettySorted(array));
    std::string empty;
    for (const std::string_view piece : prettyArrayPieces({})) empty += piece;
    EXPECT_EQ(empty, prettySorted(Json::array()));
}

TEST(JsonTest, FlexibleReadersTolerateLooseAnswers)
{
    EXPECT_EQ(flexibleNumber(12.5), 12.5);
    EXPECT_EQ(flexibleNumber(" 3 "), 3.0);
    EXPECT_EQ(flexibleNumber("+1.5e2"), 150.0);
    // "1e" begins with a valid number, so the whole text must be used up. "nan" and "inf" are
    // refused although common C parsers take them, and "+-1" shows that only one sign is allowed.
    for (const Json& bad :
         {Json("abc"), Json(""), Json("1e"), Json("nan"), Json("inf"), Json("+-1"), Json(true), Json(nullptr)}) {
        EXPECT_FALSE(flexibleNumber(bad).has_value()) << bad.dump();
    }

    EXPECT_EQ(flexibleInteger(42), 42);
    EXPECT_EQ(flexibleInteger(4.0), 4);
    EXPECT_EQ(flexibleInteger("-17"), -17);
    // This is 2^53 + 1, which a double would round to ...992, so integer text must not pass
    // through floating point.
    EXPECT_EQ(flexibleInteger("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(flexibleInteger("12.0"), 12);
    EXPECT_FALSE(flexibleInteger(4.5).has_value());
    // A fraction is refused, never rounded, while "12.0" passes because nothing is lost.
    EXPECT_FALSE(flexibleInteger("4.5").has_value());
    EXPECT_FALSE(flexibleInteger(1e30).has_value());
    EXPECT_FALSE(flexibleInteger(18446744073709551615ULL).has_value());

    struct BoolCase {
        Json value;
        std::optional<bool> expected;
    };
    // Of the numbers, 0 and 1 are accepted here and 2 is undecided. Words ignore case and
    // surrounding spaces.
    const BoolCase bools[] = {
        {true, true},
        {0, false},
        {1, true},
        {2, std::nullopt},
        {"YES", true},
        {"n", false},
        {" True ", true},
        {"0", false},
        {"maybe", std::nullopt},
        {nullptr, std::nullopt},
        {Json::array(), std::nullopt},
    };
    for (const auto& c : bools) EXPECT_EQ(flexibleBool(c.value), c.expected) << c.value.dump();

    EXPECT_EQ(flexibleString("x"), "x");
    EXPECT_EQ(flexibleString(12), "12");
    EXPECT_EQ(flexibleString(2.5), "2.5");
    EXPECT_EQ(flexibleString(false), "false");
    EXPECT_FALSE(flexibleString(nullptr).has_value());
    EXPECT_FALSE(flexibleString(Json::object()).has_value());

    // The null is dropped, not turned into an empty string, so the result can be shorter than the
    // input.
    EXPECT_EQ(flexibleStringArray(Json::array({"a", nullptr, 3, true})), (std::vector<std::string>{"a", "3", "true"}));
    EXPECT_EQ(flexibleStringArray("solo"), std::vector<std::string>{"solo"});
    EXPECT_TRUE(flexibleStringArray(nullptr).empty());
}

TEST(JsonTest, MemberObjectIsOnlyAnObjectUnderTheKey)
{
    const Json record = {{"identification", {{"title", "Lamp"}}}, {"fields", Json::array()}, {"note", nullptr}};
    // ASSERT stops the test here if the pointer is null, before the next line dereferences it.
    ASSERT_NE(memberObject(record, "identification"), nullptr);
    EXPECT_EQ(memberObject(record, "identification")->at("title"), "Lamp");
    EXPECT_EQ(memberObject(record, "fields"), nullptr);
    EXPECT_EQ(memberObject(record, "note"), nullptr);
    EXPECT_EQ(memberObject(record, "missing"), nullptr);
    EXPECT_EQ(memberObject(Json::array({record}), "identification"), nullptr);
}

TEST(JsonTest, ScalarTextWritesNumbersAndBooleansAsAnswersMeanThem)
{
    // Unlike flexibleString, booleans become 1 and 0, and a string gives empty text even when it
    // looks like a number. 0.1 must come out in its short form, without binary rounding digits.
    const std::pair<Json, std::string> cases[] = {
        {Json(12), "12"},  {Json(12.0), "12"}, {Json(-3), "-3"}, {Json(12.5), "12.5"}, {Json(0.1), "0.1"},
        {Json(true), "1"}, {Json(false), "0"}, {Json("12"), ""}, {Json(nullptr), ""},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(scalarText(value), expected) << value.dump();
}

TEST(JsonTest, ReadErrorsCarryKindKeyAndPathAndNeverTheValue)
{
    struct Outer {
        Sample inner;
    };
    // Reads a Sample one level down. The inner reader knows just its own key, so the path
    // "inner.id" needs the outer key added on the way out, while key() stays "id".
    const auto readOuter = [](std::string_view text) {
        const Json json = parseJson(text);
        JsonReader r(json);
        return Outer{r.required<Sample>("inner")};
    };
    struct Case {
        std::string_view json;
        JsonReadError::Kind kind;
        std::string_view key;
        std::string_view path;
    };
    // A missing key, a null, a wrong type and an unreadable date text each have their own kind.
    // The last row breaks off inside a string, so parsing fails before any key is read, and key
    // and path stay empty.
    const Case cases[] = {
        {R"({"inner":{"savedAt":"2026-12-17T01:26:00Z"}})", JsonReadError::Kind::keyNotFound, "id", "inner.id"},
        {R"({"inner":{"id":null,"savedAt":"2026-12-17T01:26:00Z"}})", JsonReadError::Kind::valueNotFound, "id",
         "inner.id"},
        {R"({"inner":{"id":"secret-token-1","count":"secret-token-2","savedAt":"2026-12-17T01:26:00Z"}})",
         JsonReadError::Kind::typeMismatch, "count", "inner.count"},
        {R"({"inner":{"id":"A","savedAt":"secret-token-3"}})", JsonReadError::Kind::dataCorrupted, "savedAt",
         "inner.savedAt"},
        {R"({"inner":"secret-token-4"})", JsonReadError::Kind::typeMismatch, "inner", "inner"},
        {R"({"inner":{"id":"secret-token-5)", JsonReadError::Kind::dataCorrupted, "", ""},
    };
    for (const auto& c : cases) {
        try {
            readOuter(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json;
            EXPECT_EQ(e.key(), c.key) << c.json;
            EXPECT_EQ(e.path(), c.path) << c.json;
            EXPECT_EQ(std::string(e.what()).find("secret-token"), std::string::npos) << e.what();
            // Searching for an empty string always succeeds, so the check would prove nothing for
            // the row without a path.
            if (!c.path.empty()) {
                EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(JsonReadError::kindName(JsonReadError::Kind::keyNotFound), "key_not_found");
}

TEST(JsonTest, LenientFieldReadsNeverFail)
{
    const Json object = parseJson(R"({
        "blank": "   ", "padded": "  Ann  ", "int": 42, "negative": -7, "fraction": 12.5, "yes": true,
        "list": [1], "object": {}, "null": null, "huge": 18446744073709551615,
        "wordYes": "Yes", "wordY": " Y ", "one": "1", "five": 5, "wordNo": "No", "zero": "0", "zeroNumber": 0,
        "maybe": "maybe", "half": 0.5,
        "plus": " +12 ", "minusText": "-3", "point": "1.5", "beyond": "99999999999999999999",
        "two": [{"id":"a"},{"id":"b"}], "single": {"id":"c"}, "spoiled": [{"id":"d"}, 5], "strings": ["x", 2]
    })");
    const JsonReader r(object);

    // Text is trimmed first, and what is then empty counts as absent.
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("blank"), std::nullopt);
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("padded"), "Ann");
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("int"), "42");
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("negative"), "-7");
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("fraction"), "12.5");
    EXPECT_EQ(r.decodeFlexibleStringIfPresent("yes"), "true");
    for (auto key : {"list", "object", "null", "missing"})
        EXPECT_EQ(r.decodeFlexibleStringIfPresent(key), std::nullopt);
    // A blank first key passes on to the next one.
    EXPECT_EQ(r.decodeFlexibleStringIfPresent({"blank", "missing", "padded"}), "Ann");

    // Any doubt about 5 is settled as true here, whereas flexibleBool leaves 2 undecided.
    for (auto key : {"wordYes", "wordY", "one", "five", "yes"})
        EXPECT_EQ(r.decodeFlexibleBoolIfPresent(key), true) << key;
    for (auto key : {"wordNo", "zero", "zeroNumber"}) EXPECT_EQ(r.decodeFlexibleBoolIfPresent(key), false) << key;
    for (auto key : {"maybe", "half", "null", "list"})
        EXPECT_EQ(r.decodeFlexibleBoolIfPresent(key), std::nullopt) << key;

    EXPECT_EQ(r.decodeFlexibleIntIfPresent("plus"), 12);
    EXPECT_EQ(r.decodeFlexibleIntIfPresent("minusText"), -3);
    EXPECT_EQ(r.decodeFlexibleIntIfPresent("int"), 42);
    // No value is truncated or wrapped: 12.5 does not become 12, and both "beyond" and "huge"
    // exceed the signed 64-bit range. A boolean is not read as 1.
    for (auto key : {"point", "yes", "beyond", "huge", "fraction", "blank"}) {
        EXPECT_EQ(r.decodeFlexibleIntIfPresent(key), std::nullopt) << key;
    }

    // One element of the wrong type spoils the whole array; the readable "x" is not returned
    // alone.
    EXPECT_EQ(r.decodeArrayOrSingle<std::string>("strings"), std::nullopt);
    EXPECT_EQ(r.decodeArrayOrSingle<long long>("list"), std::vector<long long>{1});
    EXPECT_EQ(r.decodeArrayOrSingle<long long>("int"), std::vector<long long>{42});
    EXPECT_EQ(r.decodeArrayOrSingle<long long>("missing"), std::nullopt);
    EXPECT_EQ(r.decodeArrayOrSingle<long long>("null"), std::nullopt);
    EXPECT_EQ(r.decodeArrayOrSingle<Tag>("two"), (std::vector<Tag>{{"a"}, {"b"}}));
    EXPECT_EQ(r.decodeArrayOrSingle<Tag>("single"), std::vector<Tag>{{"c"}});
    EXPECT_EQ(r.decodeArrayOrSingle<Tag>("spoiled"), std::nullopt);
    // A key whose value does not decode is passed over like a missing one, so "strings" gives way
    // to "padded". The single string is wrapped as it stands, spaces kept, unlike in
    // decodeFlexibleStringIfPresent.
    EXPECT_EQ(r.decodeArrayOrSingle<std::string>({"missing", "strings", "padded"}),
              std::vector<std::string>{"  Ann  "});
}

TEST(JsonTest, ADepthCappedReadRefusesTextNestedDeeperThanItsLimit)
{
    // Each open object or array adds one level: the object is 1, the array 2 and the inner object
    // 3. A limit of 3 therefore accepts this text and 2 refuses it.
    EXPECT_EQ(tryParseJson(R"({"a": [1, {"b": 2}]})", 3), Json::parse(R"({"a": [1, {"b": 2}]})"));
    EXPECT_FALSE(tryParseJson(R"({"a": [1, {"b": 2}]})", 2).has_value());
    EXPECT_EQ(tryParseJson(R"("text")", 0), Json("text"));
    // An empty container still counts as a level, while the bare string above has depth 0.
    EXPECT_FALSE(tryParseJson("{}", 0).has_value());
    // Siblings do not add up: only nesting counts.
    EXPECT_TRUE(tryParseJson("[[1], [2], {}, [[]]]", 3).has_value());
    EXPECT_FALSE(tryParseJson(std::string(100000, '[') + std::string(100000, ']'), 64).has_value());
    // Text within the limit but cut short also gives no value, without throwing.
    EXPECT_FALSE(tryParseJson("{\"a\": ", 8).has_value());
}

} // namespace
} // namespace quendral
