// The listed entry guardrail, run by CTest (tests/CMakeLists.txt):
//
//   QuendralListedEntryMatches <source tree> <allowed list>
//
// A text picks one of a list's entries (a value, a condition, a policy, a
// location, a service...) through the one matcher (sellerSpelledEntryIndex)
// or through a looser rule of its own, named and listed in the allowed list
// with its reason. This reader finds, in every function of the tree's src/,
// the two shapes a looser pass takes when it is written by hand:
//
// - containment against an entry: a call of contains,
//   localizedCaseInsensitiveContains, containsAny, startsWith, endsWith (and
//   their case-insensitive and std forms), a string's find compared with
//   npos, or a small helper whose body only returns one of these, one of
//   whose arguments is an entry of a list being looped over (a range-for's
//   element, the parameter of a find_if, any_of, all_of, none_of or count_if
//   lambda, std:: or std::ranges::, or a local made from one) and another a
//   text that is neither an entry nor a literal;
// - a letters-and-digits key compared against an entry's key: "==" or "!="
//   between a text and the key of an entry, the key made by
//   keepingAlphanumerics, alphanumericRuns, normalizedListingFieldKey,
//   normalizedEbayFieldKey or a function whose body only returns one of these;
//   or a map filled under the keys of a list's entries and searched, in the
//   same function, with the key of a text.
//
// Not read, by the list's source or type rather than its letters: a loop or
// search over one of a draft's field tables (field names are not entries:
// fieldValuesByName, orderedFieldNames and the others of `fieldNameSources`),
// a braced list, an element typed std::string_view or const char* (a table of
// the rule's own words: a list read from eBay, a file or the seller holds
// std::string or records), and a comparison with a literal. A list named
// "conditionNames" is read like any other. A function listed in the allowed
// list may hold either shape; an entry whose function holds neither fails, so
// the list only shrinks.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "GuardrailSources.h"

namespace {

namespace fs = std::filesystem;

using guardrails::Token;
using Kind = guardrails::TokenKind;

/// Tokens without comments and preprocessor lines; a literal is one token.
std::vector<Token> tokens(const std::string& source)
{
    return guardrails::Lexer(source, {"::", "->", "==", "!=", "&&", "||", "<=", ">="}).tokens();
}

bool is(const Token& token, std::string_view text) { return token.kind == Kind::punctuation && token.text == text; }

struct Function {
    std::string name;
    std::size_t bodyBegin; // the "{"
    std::size_t bodyEnd;   // the matching "}"
};

/// The index past the group that opens at `open` ("(", "[" or "{").
std::size_t pastGroup(const std::vector<Token>& t, std::size_t open)
{
    int depth = 0;
    for (std::size_t at = open; at < t.size(); ++at) {
        if (is(t[at], "(") || is(t[at], "[") || is(t[at], "{")) ++depth;
        if (is(t[at], ")") || is(t[at], "]") || is(t[at], "}")) {
            if (--depth == 0) return at + 1;
        }
    }
    return t.size();
}

/// Every function body at namespace or class scope, named by the word before
/// its parameter list (qualified), or by the name a lambda is bound to.
std::vector<Function> functions(const std::vector<Token>& t)
{
    std::vector<Function> found;
    std::size_t statement = 0;
    for (std::size_t at = 0; at < t.size(); ++at) {
        if (is(t[at], ";") || is(t[at], "}")) {
            statement = at + 1;
            continue;
        }
        if (!is(t[at], "{")) continue;
        std::optional<std::string> name;
        bool scope = false;
        int angle = 0;
        for (std::size_t head = statement; head < at; ++head) {
            const Token& token = t[head];
            if (token.kind == Kind::identifier &&
                (token.text == "namespace" || token.text == "class" || token.text == "struct" || token.text == "enum" ||
                 token.text == "union" || token.text == "extern")) {
                scope = true;
                break;
            }
            if (is(token, "<")) ++angle;
            if (is(token, ">") && angle > 0) --angle;
            if (angle == 0 && is(token, "=")) {
                if (head > statement && t[head - 1].kind == Kind::identifier && head + 1 < at && is(t[head + 1], "["))
                    name = t[head - 1].text;
                break;
            }
            if (angle == 0 && is(token, "(") && head > statement && t[head - 1].kind == Kind::identifier) {
                std::size_t first = head - 1;
                while (first >= statement + 2 && is(t[first - 1], "::") && t[first - 2].kind == Kind::identifier)
                    first -= 2;
                std::string qualified;
                for (std::size_t part = first; part < head; ++part) qualified += t[part].text;
                name = qualified;
                break;
            }
        }
        if (scope) {
            statement = at + 1;
            continue;
        }
        const std::size_t past = pastGroup(t, at);
        if (name) found.push_back({*name, at, past - 1});
        at = past - 1;
        statement = past;
    }
    return found;
}

/// The functions that make a letters-and-digits key: the seeds, and every
/// function of the tree whose body is one return of a call of one of them.
std::set<std::string> keyFunctions(const std::map<fs::path, std::vector<Token>>& files)
{
    std::set<std::string> keys = {"keepingAlphanumerics", "alphanumericRuns", "normalizedListingFieldKey",
                                  "normalizedEbayFieldKey"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, t] : files) {
            for (const Function& function : functions(t)) {
                // "{ return KEY(...); }", "{ return text::KEY(...); }"
                std::size_t call = function.bodyBegin + 2;
                if (call + 2 < function.bodyEnd && t[call].text == "text" && is(t[call + 1], "::")) call += 2;
                if (t[function.bodyBegin + 1].text != "return" || call + 1 >= function.bodyEnd ||
                    !keys.contains(t[call].text) || !is(t[call + 1], "("))
                    continue;
                const std::size_t past = pastGroup(t, call + 1);
                const bool callsKey = past + 1 == function.bodyEnd && is(t[past], ";");
                const bool oneStatement = true;
                std::string shortName = function.name.substr(function.name.rfind(':') + 1);
                if (shortName.find(':') != std::string::npos) shortName = function.name;
                if (callsKey && oneStatement && keys.insert(shortName).second) grew = true;
            }
        }
    }
    return keys;
}

/// The containment calls: the seeds, and every function of the tree whose
/// body is one return of a containment (a seed, a string's find compared
/// with npos, or a helper found before), so that a match moved into a small
/// helper ("bool holds(text, entry) { return text::contains(text, entry); }")
/// is read where the helper is called.
std::set<std::string> containmentFunctions(const std::map<fs::path, std::vector<Token>>& files)
{
    std::set<std::string> found = {"contains",   "localizedCaseInsensitiveContains", "containsAny",
                                   "startsWith", "startsWithCaseInsensitive",        "endsWith"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, t] : files) {
            for (const Function& function : functions(t)) {
                if (function.bodyBegin + 1 >= function.bodyEnd || t[function.bodyBegin + 1].text != "return") continue;
                std::size_t statementEnd = function.bodyBegin + 1;
                while (statementEnd < function.bodyEnd && !is(t[statementEnd], ";")) ++statementEnd;
                if (statementEnd + 1 != function.bodyEnd) continue; // one return, nothing else
                bool holds = false;
                bool npos = false;
                bool find = false;
                for (std::size_t at = function.bodyBegin + 2; at + 1 < statementEnd; ++at) {
                    const bool member = is(t[at - 1], ".") || is(t[at - 1], "->");
                    if (t[at].kind != Kind::identifier || !is(t[at + 1], "(")) {
                        npos = npos || t[at].text == "npos";
                        continue;
                    }
                    if (member && (t[at].text == "find" || t[at].text == "rfind")) find = true;
                    if (member && (t[at].text == "starts_with" || t[at].text == "ends_with")) holds = true;
                    if (!member && found.contains(t[at].text)) holds = true;
                }
                std::string shortName = function.name.substr(function.name.rfind(':') + 1);
                if ((holds || (find && npos)) && found.insert(shortName).second) grew = true;
            }
        }
    }
    return found;
}

/// A stretch of a function body in which some names stand for entries of a
/// list: a range-for's statement, or a lambda handed to a search of a list.
struct EntryScope {
    std::set<std::string> entries;
    std::size_t begin;
    std::size_t end;
    bool search = false; // a find_if's lambda: whatever it matches is picked
};

std::string joined(const std::vector<Token>& t, std::size_t begin, std::size_t end)
{
    std::string text;
    for (std::size_t at = begin; at < end; ++at) text += t[at].text;
    return text;
}

/// Whether the tokens read from one of a draft's field tables, whose rows
/// are named by field names, never entries to pick: the source is the last
/// member or variable the list is read through ("snapshot.fieldValuesByName").
bool readsFieldTable(const std::vector<Token>& t, std::size_t begin, std::size_t end)
{
    static const std::set<std::string> fieldNameSources = {"fieldValuesByName",   "fieldMetadataByNormalizedName",
                                                           "orderedFieldNames",   "allowedFieldNames",
                                                           "protectedFieldNames", "lockedCatalogFieldNames",
                                                           "fieldNames",          "fieldValues",
                                                           "currentValues",       "inferredValues"};
    static const std::set<std::string> walks = {"begin", "cbegin", "rbegin", "end", "cend", "size"};
    std::optional<std::string> source;
    for (std::size_t at = begin; at < end; ++at) {
        if (is(t[at], "(")) break; // a call's result: its arguments are no source
        if (t[at].kind == Kind::identifier && !walks.contains(t[at].text)) source = t[at].text;
    }
    return source && fieldNameSources.contains(*source);
}

/// Whether the element declared in [begin, end) is typed as a word of a
/// table of the rule's own ("std::string_view phrase", "const char* word").
bool ownWordElement(const std::vector<Token>& t, std::size_t begin, std::size_t end)
{
    for (std::size_t at = begin; at < end; ++at) {
        if (t[at].text == "string_view" && !(at + 1 < end && is(t[at + 1], "&"))) return true;
        if (t[at].text == "char" && at + 1 < end && is(t[at + 1], "*")) return true;
    }
    return false;
}

std::vector<EntryScope> entryScopes(const std::vector<Token>& t, const Function& function)
{
    // A search picks what it finds; a yes-or-no over a list's entries
    // decides a pick all the same ("any entry inside the text? then ...").
    static const std::set<std::string> searches = {"find_if", "find_if_not", "any_of", "all_of", "none_of", "count_if"};
    std::vector<EntryScope> scopes;
    for (std::size_t at = function.bodyBegin; at < function.bodyEnd; ++at) {
        if (t[at].text == "for" && is(t[at + 1], "(")) {
            const std::size_t close = pastGroup(t, at + 1) - 1;
            std::optional<std::size_t> colon;
            int depth = 0;
            for (std::size_t inner = at + 2; inner < close; ++inner) {
                if (is(t[inner], "(") || is(t[inner], "[") || is(t[inner], "{")) ++depth;
                if (is(t[inner], ")") || is(t[inner], "]") || is(t[inner], "}")) --depth;
                if (depth == 0 && is(t[inner], ":")) colon = inner;
            }
            if (!colon) {
                // "for (std::size_t index = 0; index < entries.size(); ++index)": the
                // index stands for the entry it reads.
                std::size_t declared = at + 2;
                while (declared + 1 < close && !is(t[declared + 1], "=")) ++declared;
                std::size_t condition = declared;
                while (condition < close && !is(t[condition], ";")) ++condition;
                std::size_t step = condition + 1;
                while (step < close && !is(t[step], ";")) ++step;
                if (declared + 1 >= close || t[declared].kind != Kind::identifier ||
                    readsFieldTable(t, condition, step) ||
                    joined(t, condition, step).find(".size()") == std::string::npos)
                    continue;
                colon = declared + 1;
            } else if (readsFieldTable(t, *colon + 1, close) || ownWordElement(t, at + 2, *colon) ||
                       (*colon + 1 < close && is(t[*colon + 1], "{"))) {
                // Field names, and the rule's own words, braced or in a table.
                continue;
            }
            EntryScope scope;
            const std::size_t binding = *colon - 1;
            if (is(t[binding], "]")) {
                for (std::size_t inner = binding; !is(t[inner], "["); --inner)
                    if (t[inner].kind == Kind::identifier) scope.entries.insert(t[inner].text);
            } else if (t[binding].kind == Kind::identifier) {
                scope.entries.insert(t[binding].text);
            }
            scope.begin = close + 1;
            if (is(t[scope.begin], "{")) {
                scope.end = pastGroup(t, scope.begin);
            } else {
                scope.end = scope.begin;
                for (int nested = 0; scope.end < function.bodyEnd; ++scope.end) {
                    if (is(t[scope.end], "(") || is(t[scope.end], "{")) ++nested;
                    if (is(t[scope.end], ")") || is(t[scope.end], "}")) --nested;
                    if (nested == 0 && is(t[scope.end], ";")) break;
                }
            }
            scopes.push_back(std::move(scope));
        } else if (searches.contains(t[at].text) && is(t[at + 1], "(")) {
            const std::size_t close = pastGroup(t, at + 1) - 1;
            std::size_t firstComma = close;
            for (std::size_t inner = at + 2, depth = 0; inner < close; ++inner) {
                if (is(t[inner], "(") || is(t[inner], "[") || is(t[inner], "{")) ++depth;
                if (is(t[inner], ")") || is(t[inner], "]") || is(t[inner], "}")) --depth;
                if (depth == 0 && is(t[inner], ",")) {
                    firstComma = inner;
                    break;
                }
            }
            if (readsFieldTable(t, at + 2, firstComma)) continue;
            for (std::size_t inner = at + 2; inner < close; ++inner) {
                if (!is(t[inner], "[")) continue;
                const std::size_t captures = pastGroup(t, inner);
                if (!is(t[captures], "(")) continue;
                const std::size_t parameters = pastGroup(t, captures);
                std::size_t body = parameters;
                while (body < close && !is(t[body], "{")) ++body;
                if (body >= close) break;
                if (ownWordElement(t, captures, parameters)) break;
                EntryScope scope;
                for (std::size_t parameter = captures + 1; parameter < parameters; ++parameter) {
                    if (t[parameter].kind == Kind::identifier &&
                        (is(t[parameter + 1], ",") || is(t[parameter + 1], ")")))
                        scope.entries.insert(t[parameter].text);
                }
                scope.begin = body;
                scope.end = pastGroup(t, body);
                scope.search = true;
                scopes.push_back(std::move(scope));
                break;
            }
        }
    }
    return scopes;
}

struct Findings {
    int containments = 0;
    int keyComparisons = 0;
    std::vector<std::string> lines;
};

bool boundary(const Token& token)
{
    static const std::set<std::string> stops = {",", ";", "&&", "||", "?", ":", "=", "{", "}", "return", "!"};
    return stops.contains(token.text) && token.kind != Kind::literal;
}

/// What an operand of "==" or "!=" holds: a literal alone, an entry, an entry's key.
struct Operand {
    bool literalOnly = true;
    bool entry = false;
    bool entryKey = false;
};

Operand operandAt(const std::vector<Token>& t, std::size_t begin, std::size_t end, const std::set<std::string>& entries,
                  const std::set<std::string>& entryKeys, const std::set<std::string>& keys)
{
    Operand operand;
    bool keyCallOpen = false;
    for (std::size_t at = begin; at < end; ++at) {
        // An iterator's end and npos are no text.
        static const std::set<std::string> noText = {"end", "cend", "npos", "nullptr", "nullopt"};
        if (t[at].kind == Kind::identifier && noText.contains(t[at].text)) return Operand{};
        if (t[at].kind != Kind::literal && !is(t[at], "(") && !is(t[at], ")")) operand.literalOnly = false;
        if (t[at].kind != Kind::identifier) continue;
        const bool member = at > begin && (is(t[at - 1], ".") || is(t[at - 1], "->"));
        if (!member && keys.contains(t[at].text) && at + 1 < end && is(t[at + 1], "(")) keyCallOpen = true;
        if (entryKeys.contains(t[at].text)) operand.entryKey = true;
        if (entries.contains(t[at].text)) {
            operand.entry = true;
            if (keyCallOpen) operand.entryKey = true;
        }
    }
    return operand;
}

bool mentions(const std::vector<Token>& t, std::size_t begin, std::size_t end, const std::set<std::string>& entries)
{
    for (std::size_t at = begin; at < end; ++at)
        if (t[at].kind == Kind::identifier && entries.contains(t[at].text)) return true;
    return false;
}

/// Whether the test at `at` decides which entry a text picks: it stands in a
/// find_if's lambda, or in the condition of an "if" whose statement returns,
/// keeps or assigns an entry, or skips to the next entry before a return of
/// one. A test whose "if" only answers true or false is a keyword check.
bool picksEntry(const std::vector<Token>& t, const EntryScope& scope, std::size_t at,
                const std::set<std::string>& entries)
{
    if (scope.search) return true;
    for (std::size_t back = at; back > scope.begin; --back) {
        if (t[back - 1].text != "if" || !is(t[back], "(")) continue;
        const std::size_t close = pastGroup(t, back) - 1;
        if (close < at) continue;
        std::size_t end = close + 1;
        if (is(t[end], "{")) {
            end = pastGroup(t, end);
        } else {
            while (end < scope.end && !is(t[end], ";")) ++end;
        }
        if (close + 1 < end && t[close + 1].text == "continue") {
            for (std::size_t later = end; later < scope.end; ++later) {
                if (t[later].text != "return" && !is(t[later], "=") && t[later].text != "push_back" &&
                    t[later].text != "emplace_back")
                    continue;
                std::size_t stop = later;
                while (stop < scope.end && !is(t[stop], ";")) ++stop;
                if (mentions(t, later, stop, entries)) return true;
            }
            return false;
        }
        return mentions(t, close + 1, end, entries);
    }
    return false;
}

void read(const std::vector<Token>& t, const EntryScope& scope, const std::set<std::string>& keys,
          const std::set<std::string>& containments, const std::string& where, Findings& findings,
          std::set<std::size_t>& counted)
{
    std::set<std::string> entries = scope.entries;
    std::set<std::string> entryKeys;
    for (std::size_t at = scope.begin; at < scope.end; ++at) {
        // A local made from an entry is an entry; one made from an entry's key is a key.
        if (t[at].kind == Kind::identifier && at + 1 < scope.end &&
            (is(t[at + 1], "=") || is(t[at + 1], "(") || is(t[at + 1], "{")) && at > scope.begin &&
            (t[at - 1].kind == Kind::identifier || is(t[at - 1], "&") || is(t[at - 1], ">")) &&
            t[at - 1].text != "return" && !containments.contains(t[at].text)) {
            std::size_t end = at + 2;
            for (int depth = 0; end < scope.end; ++end) {
                if (is(t[end], "(") || is(t[end], "{") || is(t[end], "[")) ++depth;
                if (is(t[end], ")") || is(t[end], "}") || is(t[end], "]")) --depth;
                if (depth <= 0 && is(t[end], ";")) break;
            }
            const Operand made = operandAt(t, at + 2, end, entries, entryKeys, keys);
            if (made.entryKey) entryKeys.insert(t[at].text);
            if (made.entry) entries.insert(t[at].text);
        }
        if (counted.contains(at)) continue;
        // A member contains is a container's membership test; a member find
        // is a string's only when it is compared with npos.
        const bool member = at > 0 && (is(t[at - 1], ".") || is(t[at - 1], "->"));
        const bool stringFind = member && (t[at].text == "find" || t[at].text == "rfind");
        const bool stringAffix = member && (t[at].text == "starts_with" || t[at].text == "ends_with");
        const bool qualified = at > 1 && is(t[at - 1], "::") && t[at - 2].text == "text";
        const bool freeContainment = !member && containments.contains(t[at].text) &&
                                     (t[at].text != "contains" || qualified);
        if (t[at].kind == Kind::identifier && (freeContainment || stringFind || stringAffix) && at + 1 < scope.end &&
            is(t[at + 1], "(")) {
            const std::size_t close = pastGroup(t, at + 1) - 1;
            bool anEntry = false;
            bool aText = false;
            std::vector<std::pair<std::size_t, std::size_t>> arguments;
            std::size_t start = at + 2;
            for (std::size_t inner = at + 2, depth = 0; inner <= close; ++inner) {
                if (inner == close || (depth == 0 && is(t[inner], ","))) {
                    arguments.emplace_back(start, inner);
                    start = inner + 1;
                    continue;
                }
                if (is(t[inner], "(") || is(t[inner], "[") || is(t[inner], "{")) ++depth;
                if (is(t[inner], ")") || is(t[inner], "]") || is(t[inner], "}")) --depth;
            }
            if (member) {
                // The searched text is the object the call is made on.
                std::size_t object = at - 1;
                while (object > scope.begin && !boundary(t[object - 1]) && !is(t[object - 1], "(")) --object;
                arguments.emplace_back(object, at - 1);
            }
            for (const auto& [begin, end] : arguments) {
                const Operand argument = operandAt(t, begin, end, entries, entryKeys, keys);
                if (argument.entry || argument.entryKey)
                    anEntry = true;
                else if (!argument.literalOnly && end > begin)
                    aText = true;
            }
            bool npos = !stringFind;
            for (std::size_t after = close; stringFind && after < scope.end && !is(t[after], ";"); ++after)
                if (t[after].text == "npos") npos = true;
            if (anEntry && aText && npos && picksEntry(t, scope, at, entries)) {
                ++findings.containments;
                counted.insert(at);
                findings.lines.push_back(where + " line " + std::to_string(t[at].line) +
                                         ": containment of a text against a listed entry (" + t[at].text + ")");
            }
        }
        if (is(t[at], "==") || is(t[at], "!=")) {
            std::size_t left = at;
            for (int depth = 0; left > scope.begin; --left) {
                const Token& before = t[left - 1];
                if (is(before, ")") || is(before, "]")) ++depth;
                if (is(before, "(") || is(before, "[")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (depth == 0 && boundary(before)) break;
            }
            std::size_t right = at + 1;
            for (int depth = 0; right < scope.end; ++right) {
                if (is(t[right], "(") || is(t[right], "[")) ++depth;
                if (is(t[right], ")") || is(t[right], "]")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (depth == 0 && boundary(t[right])) break;
            }
            const Operand a = operandAt(t, left, at, entries, entryKeys, keys);
            const Operand b = operandAt(t, at + 1, right, entries, entryKeys, keys);
            const bool keyAgainstText = (a.entryKey && !b.entry && !b.entryKey && !b.literalOnly) ||
                                        (b.entryKey && !a.entry && !a.entryKey && !a.literalOnly);
            if (keyAgainstText && picksEntry(t, scope, at, entries)) {
                ++findings.keyComparisons;
                counted.insert(at);
                findings.lines.push_back(where + " line " + std::to_string(t[at].line) +
                                         ": a letters-and-digits key compared against a listed entry's key");
            }
        }
    }
}

/// Whether the tokens hold a call of a key function (not a member's).
bool callsKey(const std::vector<Token>& t, std::size_t begin, std::size_t end, const std::set<std::string>& keys)
{
    for (std::size_t at = begin; at + 1 < end; ++at) {
        const bool member = at > begin && (is(t[at - 1], ".") || is(t[at - 1], "->"));
        if (!member && t[at].kind == Kind::identifier && keys.contains(t[at].text) && is(t[at + 1], "(")) return true;
    }
    return false;
}

/// The third form, an index by key: a map filled, in a loop over a list,
/// under the letters-and-digits key of each entry ("byKey[key(entry)] =",
/// "byKey.emplace(key(entry), ...)"), and read in the same function with the
/// key of a text ("byKey.find(key(text))", or a local made by a key function).
void readKeyIndexes(const std::vector<Token>& t, const Function& function, const std::vector<EntryScope>& scopes,
                    const std::set<std::string>& keys, const std::string& where, Findings& findings)
{
    static const std::set<std::string> fills = {"emplace", "insert", "try_emplace", "insert_or_assign"};
    static const std::set<std::string> lookups = {"find", "contains", "count", "at"};
    std::set<std::string> indexes;
    for (const EntryScope& scope : scopes) {
        for (std::size_t at = scope.begin; at + 2 < scope.end; ++at) {
            if (t[at].kind != Kind::identifier) continue;
            std::size_t open = at + 1;
            if ((is(t[at + 1], ".") || is(t[at + 1], "->")) && fills.contains(t[at + 2].text) && at + 3 < scope.end &&
                is(t[at + 3], "("))
                open = at + 3;
            else if (!is(t[at + 1], "["))
                continue;
            std::size_t argumentEnd = open + 1;
            for (int depth = 0; argumentEnd < scope.end; ++argumentEnd) {
                if (is(t[argumentEnd], "(") || is(t[argumentEnd], "[") || is(t[argumentEnd], "{")) ++depth;
                if (is(t[argumentEnd], ")") || is(t[argumentEnd], "]") || is(t[argumentEnd], "}")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (depth == 0 && is(t[argumentEnd], ",")) break;
            }
            if (callsKey(t, open + 1, argumentEnd, keys) && mentions(t, open + 1, argumentEnd, scope.entries))
                indexes.insert(t[at].text);
        }
    }
    if (indexes.empty()) return;
    std::set<std::string> textKeys;
    for (std::size_t at = function.bodyBegin; at + 2 < function.bodyEnd; ++at) {
        if (t[at].kind != Kind::identifier || !is(t[at + 1], "=") || at == 0 || t[at - 1].kind != Kind::identifier)
            continue;
        std::size_t end = at + 2;
        while (end < function.bodyEnd && !is(t[end], ";")) ++end;
        if (callsKey(t, at + 2, end, keys)) textKeys.insert(t[at].text);
    }
    for (std::size_t at = function.bodyBegin; at + 3 < function.bodyEnd; ++at) {
        if (!indexes.contains(t[at].text) || !(is(t[at + 1], ".") || is(t[at + 1], "->")) ||
            !lookups.contains(t[at + 2].text) || !is(t[at + 3], "("))
            continue;
        const std::size_t close = pastGroup(t, at + 3) - 1;
        bool textKey = callsKey(t, at + 4, close, keys);
        for (std::size_t inner = at + 4; inner < close; ++inner)
            if (textKeys.contains(t[inner].text)) textKey = true;
        if (!textKey) continue;
        ++findings.keyComparisons;
        findings.lines.push_back(where + " line " + std::to_string(t[at].line) +
                                 ": a text's letters-and-digits key looked up among the keys of a list's entries");
    }
}

/// (file below src/, function) -> what it holds.
using Found = std::map<std::pair<std::string, std::string>, Findings>;

Found scanned(const fs::path& root, int& fileCount)
{
    const fs::path src = root / "src";
    std::map<fs::path, std::vector<Token>> files;
    for (const fs::path& path : guardrails::sourceFiles(src)) files.emplace(path, tokens(guardrails::readFile(path)));
    fileCount = static_cast<int>(files.size());
    const std::set<std::string> keys = keyFunctions(files);
    const std::set<std::string> containments = containmentFunctions(files);
    Found found;
    for (const auto& [path, t] : files) {
        const std::string shown = path.lexically_relative(src).generic_string();
        for (const Function& function : functions(t)) {
            Findings findings;
            std::set<std::size_t> counted;
            const std::vector<EntryScope> scopes = entryScopes(t, function);
            const std::string where = "src/" + shown + ": " + function.name;
            for (const EntryScope& scope : scopes) read(t, scope, keys, containments, where, findings, counted);
            readKeyIndexes(t, function, scopes, keys, where, findings);
            if (findings.containments + findings.keyComparisons > 0) {
                Findings& kept = found[{shown, function.name}];
                kept.containments += findings.containments;
                kept.keyComparisons += findings.keyComparisons;
                kept.lines.insert(kept.lines.end(), findings.lines.begin(), findings.lines.end());
            }
        }
    }
    return found;
}

/// The allowed list: "<path below src/> <function> <reason>" a line; "#" starts a comment line.
std::set<std::pair<std::string, std::string>> allowedFunctions(const fs::path& list, bool& readable)
{
    std::set<std::pair<std::string, std::string>> allowed;
    std::ifstream in(list);
    readable = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file;
        std::string name;
        if (!(fields >> file) || file[0] == '#') continue;
        std::string reason;
        if (!(fields >> name) || !std::getline(fields, reason) ||
            reason.find_first_not_of(" \t") == std::string::npos) {
            std::cout << list.generic_string() << ": not \"<file> <function> <reason>\": " << line << "\n";
            readable = false;
            continue;
        }
        allowed.insert({file, name});
    }
    return allowed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <source tree> <allowed list>\n";
        return 2;
    }
    int files = 0;
    const Found found = scanned(argv[1], files);
    bool readable = false;
    const auto allowed = allowedFunctions(argv[2], readable);
    int containments = 0;
    int keyComparisons = 0;
    int notAllowed = 0;
    int notTrue = 0;
    for (const auto& [function, findings] : found) {
        containments += findings.containments;
        keyComparisons += findings.keyComparisons;
        if (allowed.contains(function)) continue;
        ++notAllowed;
        for (const std::string& line : findings.lines) std::cout << line << "\n";
        std::cout << "src/" << function.first << ": " << function.second
                  << " picks a listed entry by a looser pass than the one matcher (sellerSpelledEntryIndex); "
                     "go through it, or name the looser rule and list it with its reason\n";
    }
    for (const auto& function : allowed) {
        if (found.contains(function)) continue;
        ++notTrue;
        std::cout << "src/" << function.first << ": " << function.second
                  << " holds no looser pass; remove its entry from the allowed list\n";
    }
    std::cout << "listed entry matches: " << files << " files, containments against a listed entry " << containments
              << ", letters-and-digits keys against an entry's key " << keyComparisons << ", not allowed " << notAllowed
              << ", allowed entries not true " << notTrue << "\n";
    if (!readable) {
        std::cout << "the allowed list " << argv[2] << " cannot be read\n";
        return 1;
    }
    if (files == 0) {
        std::cout << "no source files below " << (fs::path(argv[1]) / "src").generic_string() << "\n";
        return 1;
    }
    return notAllowed + notTrue == 0 ? 0 : 1;
}
