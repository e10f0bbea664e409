#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

#include "QuendralFoundation/Text.h"

namespace quendral::EvidenceTextRules {

namespace {

bool isLetterOrNumber(char32_t c) { return text::isLetter(c) || text::isNumber(c); }

} // namespace

std::string comparableText(std::string_view input)
{
    std::u32string out;
    bool pendingSpace = false;
    for (char32_t c : text::codePoints(text::lowercased(input))) {
        if (!isLetterOrNumber(c)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(U' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return text::fromCodePoints(out);
}

bool containsWholePhrase(std::string_view comparable, std::string_view phrase)
{
    std::string padded;
    padded.reserve(comparable.size() + 2);
    padded.append(" ").append(comparable).append(" ");
    std::string needle;
    needle.reserve(phrase.size() + 2);
    needle.append(" ").append(phrase).append(" ");
    return padded.find(needle) != std::string::npos;
}

std::string letterNumberFieldKey(std::string_view name)
{
    std::u32string out;
    for (char32_t c : text::codePoints(text::lowercased(name))) {
        if (isLetterOrNumber(c)) out.push_back(c);
    }
    return text::fromCodePoints(out);
}

} // namespace quendral::EvidenceTextRules
