#pragma once
// ICU regular expressions compiled once and used from any thread. Offsets are
// byte offsets into the UTF-8 subject.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RegexRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const RegexRange&, const RegexRange&) = default;
};

struct RegexMatch {
    std::string text;                               ///< the whole match
    RegexRange range;                               ///< the whole match
    std::vector<std::optional<std::string>> groups; ///< capture groups 1..n; absent when a group did not take part
    std::vector<std::optional<RegexRange>> groupRanges;

    /// Group n (0 is the whole match); empty text when it did not take part.
    std::string group(std::size_t n) const;
};

enum class RegexOption : unsigned {
    none = 0,
    caseInsensitive = 1,
    multiline = 2, ///< ^ and $ at line ends
    dotMatchesLineSeparators = 4,
};
constexpr RegexOption operator|(RegexOption a, RegexOption b)
{
    return static_cast<RegexOption>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class Regex {
public:
    /// Compiles `pattern` (ICU syntax: look-behind, \p{L}, (?i), ...). Throws RegexError.
    explicit Regex(std::string_view pattern, RegexOption options = RegexOption::none);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    const std::string& pattern() const { return pattern_; }

    bool matches(std::string_view subject) const; ///< a match anywhere
    bool matchesWhole(std::string_view subject) const;
    /// The first match at or after byte offset `from`; the text before `from`
    /// is still seen by look-behind.
    std::optional<RegexMatch> firstMatch(std::string_view subject, std::size_t from = 0) const;
    std::vector<RegexMatch> allMatches(std::string_view subject) const;
    /// Replaces every match. In the template "$n" inserts group n (a second digit
    /// is read only while it names an existing group; a group that did not take
    /// part inserts nothing), "${name}" a named group, "\x" the character x
    /// itself (so "\$" is a dollar sign); a "$" followed by anything else is literal.
    std::string replaceAll(std::string_view subject, std::string_view replacementTemplate) const;
    std::string replaceFirst(std::string_view subject, std::string_view replacementTemplate) const;
    /// Splits at each match; empty pieces are kept.
    std::vector<std::string> split(std::string_view subject) const;

    /// A pattern that matches `literal` exactly.
    static std::string escapedPattern(std::string_view literal);
    /// A replacement template that inserts `literal` exactly.
    static std::string escapedTemplate(std::string_view literal);

private:
    struct Impl;
    std::string pattern_;
    RegexOption options_ = RegexOption::none;
    std::shared_ptr<const Impl> impl_; ///< compiled once; copies share it (it is safe to use from any thread)
};

} // namespace quendral
