#include "QuendralFoundation/Regex.h"

#include <cstdio>
#include <mutex>
#include <variant>

#include <unicode/regex.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "QuendralFoundation/IcuSupport.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// The subject in both encodings. ICU matches on UTF-16; callers get UTF-8 byte
/// offsets. The conversion turns every ill-formed UTF-8 sequence into one
/// U+FFFD exactly where U8_NEXT reports one, so walking the bytes with U8_NEXT
/// keeps both offsets in step.
class Subject {
public:
    explicit Subject(std::string_view text)
        : text_(text), ascii_(text::isAscii(text)), utf16_(icu_support::toUnicode(text))
    {
    }

    std::string_view text() const { return text_; }
    const icu::UnicodeString& utf16() const { return utf16_; }

    std::size_t byteOffset(int64_t utf16Index)
    {
        if (ascii_) {
            return static_cast<std::size_t>(utf16Index);
        }
        if (utf16Index < units_) {
            // Going back: from the start of the current match when that is
            // early enough (groups lie inside it), else from the beginning.
            const bool fromMark = utf16Index >= markUnits_;
            units_ = fromMark ? markUnits_ : 0;
            bytes_ = fromMark ? markBytes_ : 0;
        }
        const auto* data = reinterpret_cast<const uint8_t*>(text_.data());
        const auto length = static_cast<int32_t>(text_.size());
        while (units_ < utf16Index && bytes_ < length) {
            UChar32 c = 0;
            U8_NEXT(data, bytes_, length, c);
            units_ += c < 0 ? 1 : U16_LENGTH(c);
        }
        return static_cast<std::size_t>(bytes_);
    }

    /// The UTF-16 index of the first code point that starts at or after `byteOffset`.
    int64_t utf16Index(std::size_t byteOffset)
    {
        if (ascii_) {
            return static_cast<int64_t>(byteOffset);
        }
        if (static_cast<int64_t>(byteOffset) < bytes_) {
            units_ = 0;
            bytes_ = 0;
            markUnits_ = 0;
            markBytes_ = 0;
        }
        const auto* data = reinterpret_cast<const uint8_t*>(text_.data());
        const auto length = static_cast<int32_t>(text_.size());
        while (bytes_ < static_cast<int64_t>(byteOffset) && bytes_ < length) {
            UChar32 c = 0;
            U8_NEXT(data, bytes_, length, c);
            units_ += c < 0 ? 1 : U16_LENGTH(c);
        }
        return units_;
    }

    /// The range of a whole match; later lookups of its groups start from here.
    RegexRange matchRange(int64_t start, int64_t end)
    {
        const std::size_t from = byteOffset(start);
        markUnits_ = units_;
        markBytes_ = bytes_;
        const std::size_t to = byteOffset(end);
        return RegexRange{from, to - from};
    }

    RegexRange range(int64_t start, int64_t end)
    {
        const std::size_t from = byteOffset(start);
        const std::size_t to = byteOffset(end);
        return RegexRange{from, to - from};
    }

    std::string slice(const RegexRange& range) const { return std::string(text_.substr(range.location, range.length)); }

private:
    std::string_view text_;
    bool ascii_;
    icu::UnicodeString utf16_;
    int64_t units_ = 0;
    int32_t bytes_ = 0;
    int64_t markUnits_ = 0;
    int32_t markBytes_ = 0;
};

/// One piece of a parsed replacement template.
struct Literal {
    std::string text;
};
struct GroupReference {
    int32_t group;
};
using TemplatePiece = std::variant<Literal, GroupReference>;

} // namespace

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
    int32_t groupCount = 0;

    // Matchers carry match state, so a thread borrows one for the length of a
    // call; they are kept for reuse because building one allocates.
    mutable std::mutex mutex;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idle;

    class Lease {
    public:
        Lease(const Impl& impl, const icu::UnicodeString& input) : impl_(impl)
        {
            {
                std::lock_guard lock(impl.mutex);
                if (!impl.idle.empty()) {
                    matcher_ = std::move(impl.idle.back());
                    impl.idle.pop_back();
                }
            }
            UErrorCode status = U_ZERO_ERROR;
            if (!matcher_) {
                matcher_.reset(impl.pattern->matcher(status));
                if (U_FAILURE(status) || !matcher_) {
                    throw RegexError(std::string("Cannot create a regular expression matcher: ") + u_errorName(status));
                }
            }
            matcher_->reset(input);
        }
        ~Lease()
        {
            static const icu::UnicodeString nothing;
            matcher_->reset(nothing); // drop the reference to the caller's text
            std::lock_guard lock(impl_.mutex);
            if (impl_.idle.size() < 16) {
                impl_.idle.push_back(std::move(matcher_));
            }
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        icu::RegexMatcher& operator*() const { return *matcher_; }
        icu::RegexMatcher* operator->() const { return matcher_.get(); }

    private:
        const Impl& impl_;
        std::unique_ptr<icu::RegexMatcher> matcher_;
    };

    RegexMatch currentMatch(icu::RegexMatcher& matcher, Subject& subject) const
    {
        UErrorCode status = U_ZERO_ERROR;
        RegexMatch match;
        match.range = subject.matchRange(matcher.start64(status), matcher.end64(status));
        match.text = subject.slice(match.range);
        match.groups.reserve(static_cast<std::size_t>(groupCount));
        match.groupRanges.reserve(static_cast<std::size_t>(groupCount));
        for (int32_t group = 1; group <= groupCount; ++group) {
            const int64_t start = matcher.start64(group, status);
            if (U_FAILURE(status) || start < 0) {
                status = U_ZERO_ERROR;
                match.groups.emplace_back(std::nullopt);
                match.groupRanges.emplace_back(std::nullopt);
                continue;
            }
            const RegexRange range = subject.range(start, matcher.end64(group, status));
            match.groups.emplace_back(subject.slice(range));
            match.groupRanges.emplace_back(range);
        }
        return match;
    }

    std::vector<TemplatePiece> parseTemplate(std::string_view text) const
    {
        std::vector<TemplatePiece> pieces;
        std::string literal;
        const auto flush = [&] {
            if (!literal.empty()) {
                pieces.emplace_back(Literal{std::move(literal)});
                literal.clear();
            }
        };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size()) {
                // The escaped character is copied whole, also when it is not ASCII.
                int32_t next = static_cast<int32_t>(i + 1);
                UChar32 ignored = 0;
                U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), next, static_cast<int32_t>(text.size()),
                        ignored);
                literal.append(text.substr(i + 1, static_cast<std::size_t>(next) - (i + 1)));
                i = static_cast<std::size_t>(next);
                continue;
            }
            if (c == '$' && i + 1 < text.size() && isDigit(text[i + 1])) {
                int32_t group = text[i + 1] - '0';
                i += 2;
                while (i < text.size() && isDigit(text[i]) && group * 10 + (text[i] - '0') <= groupCount) {
                    group = group * 10 + (text[i] - '0');
                    ++i;
                }
                flush();
                pieces.emplace_back(GroupReference{group});
                continue;
            }
            if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
                const std::size_t close = text.find('}', i + 2);
                if (close != std::string_view::npos) {
                    UErrorCode status = U_ZERO_ERROR;
                    const int32_t group = pattern->groupNumberFromName(
                        icu_support::toUnicode(text.substr(i + 2, close - i - 2)), status);
                    flush();
                    pieces.emplace_back(GroupReference{U_SUCCESS(status) ? group : -1});
                    i = close + 1;
                    continue;
                }
            }
            literal.push_back(c);
            ++i;
        }
        flush();
        return pieces;
    }

    void appendReplacement(std::string& out, const std::vector<TemplatePiece>& pieces, icu::RegexMatcher& matcher,
                           Subject& subject) const
    {
        for (const TemplatePiece& piece : pieces) {
            if (const auto* literal = std::get_if<Literal>(&piece)) {
                out.append(literal->text);
                continue;
            }
            const int32_t group = std::get<GroupReference>(piece).group;
            if (group < 0 || group > groupCount) {
                continue;
            }
            UErrorCode status = U_ZERO_ERROR;
            const int64_t start = matcher.start64(group, status);
            if (U_FAILURE(status) || start < 0) {
                continue;
            }
            out.append(subject.slice(subject.range(start, matcher.end64(group, status))));
        }
    }

    std::string replace(std::string_view input, std::string_view replacementTemplate, bool all) const
    {
        const std::vector<TemplatePiece> pieces = parseTemplate(replacementTemplate);
        Subject subject(input);
        Lease matcher(*this, subject.utf16());
        std::string out;
        std::size_t copied = 0;
        while (matcher->find()) {
            UErrorCode status = U_ZERO_ERROR;
            const RegexRange range = subject.matchRange(matcher->start64(status), matcher->end64(status));
            out.append(input.substr(copied, range.location - copied));
            appendReplacement(out, pieces, *matcher, subject);
            copied = range.location + range.length;
            if (!all) {
                break;
            }
        }
        out.append(input.substr(copied));
        return out;
    }
};

std::string RegexMatch::group(std::size_t n) const
{
    if (n == 0) {
        return text;
    }
    if (n > groups.size() || !groups[n - 1]) {
        return {};
    }
    return *groups[n - 1];
}

Regex::Regex(std::string_view pattern, RegexOption options) : pattern_(pattern), options_(options)
{
    uint32_t flags = 0;
    const auto has = [&](RegexOption option) {
        return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
    };
    if (has(RegexOption::caseInsensitive)) {
        flags |= UREGEX_CASE_INSENSITIVE;
    }
    if (has(RegexOption::multiline)) {
        flags |= UREGEX_MULTILINE;
    }
    if (has(RegexOption::dotMatchesLineSeparators)) {
        flags |= UREGEX_DOTALL;
    }
    auto impl = std::make_shared<Impl>();
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    impl->pattern.reset(icu::RegexPattern::compile(icu_support::toUnicode(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !impl->pattern) {
        throw RegexError("Invalid regular expression \"" + pattern_ + "\": " + u_errorName(status) + " at offset " +
                         std::to_string(parseError.offset));
    }
    std::unique_ptr<icu::RegexMatcher> first(impl->pattern->matcher(status));
    if (U_FAILURE(status) || !first) {
        throw RegexError(std::string("Cannot create a regular expression matcher: ") + u_errorName(status));
    }
    impl->groupCount = first->groupCount();
    impl->idle.push_back(std::move(first));
    impl_ = std::move(impl);
}

Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
// A moved-from Regex stays usable: the compiled pattern is shared, not handed over.
Regex::Regex(Regex&& other) noexcept : pattern_(other.pattern_), options_(other.options_), impl_(other.impl_) {}
Regex& Regex::operator=(Regex&& other) noexcept
{
    if (this != &other) {
        pattern_ = other.pattern_;
        options_ = other.options_;
        impl_ = other.impl_;
    }
    return *this;
}

bool Regex::matches(std::string_view subject) const
{
    const icu::UnicodeString text = icu_support::toUnicode(subject);
    Impl::Lease matcher(*impl_, text);
    return matcher->find();
}

bool Regex::matchesWhole(std::string_view subject) const
{
    const icu::UnicodeString text = icu_support::toUnicode(subject);
    Impl::Lease matcher(*impl_, text);
    UErrorCode status = U_ZERO_ERROR;
    return matcher->matches(status) && U_SUCCESS(status);
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view input, std::size_t from) const
{
    if (from > input.size()) {
        return std::nullopt;
    }
    Subject subject(input);
    Impl::Lease matcher(*impl_, subject.utf16());
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->find(subject.utf16Index(from), status) || U_FAILURE(status)) {
        return std::nullopt;
    }
    return impl_->currentMatch(*matcher, subject);
}

std::vector<RegexMatch> Regex::allMatches(std::string_view input) const
{
    Subject subject(input);
    Impl::Lease matcher(*impl_, subject.utf16());
    std::vector<RegexMatch> out;
    while (matcher->find()) {
        out.push_back(impl_->currentMatch(*matcher, subject));
    }
    return out;
}

std::string Regex::replaceAll(std::string_view subject, std::string_view replacementTemplate) const
{
    return impl_->replace(subject, replacementTemplate, true);
}

std::string Regex::replaceFirst(std::string_view subject, std::string_view replacementTemplate) const
{
    return impl_->replace(subject, replacementTemplate, false);
}

std::vector<std::string> Regex::split(std::string_view input) const
{
    Subject subject(input);
    Impl::Lease matcher(*impl_, subject.utf16());
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (matcher->find()) {
        UErrorCode status = U_ZERO_ERROR;
        const RegexRange range = subject.range(matcher->start64(status), matcher->end64(status));
        pieces.emplace_back(input.substr(start, range.location - start));
        start = range.location + range.length;
    }
    pieces.emplace_back(input.substr(start));
    return pieces;
}

std::string Regex::escapedPattern(std::string_view literal)
{
    // Every ASCII character that is neither a letter nor a digit is quoted:
    // ICU reads a backslash before such a character as the character itself,
    // and this also covers characters that are special only in some modes
    // ("#" and white space under (?x), "-" and "&" inside sets). Controls and
    // the other pattern white space go in as \x{...}, which (?x) does not drop.
    std::string out;
    out.reserve(literal.size() * 2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(literal.data());
    const auto length = static_cast<int32_t>(literal.size());
    int32_t index = 0;
    while (index < length) {
        const int32_t start = index;
        UChar32 c = 0;
        U8_NEXT(bytes, index, length, c);
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool control = (c >= 0 && c < 0x20) || c == 0x7F;
        const bool patternSpace = c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029;
        if (control || patternSpace) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\x{%X}", static_cast<unsigned>(c));
            out += buffer;
        } else if (c >= 0x20 && c < 0x7F && !alphanumeric) {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else {
            out.append(literal.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
        }
    }
    return out;
}

std::string Regex::escapedTemplate(std::string_view literal)
{
    std::string out;
    out.reserve(literal.size() + 8);
    for (char c : literal) {
        if (c == '\\' || c == '$') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

} // namespace quendral
