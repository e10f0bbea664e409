// The function size guardrail, run by CTest (tests/CMakeLists.txt):
//
//   QuendralFunctionSizes <source tree> <allowed list> [--list]
//
// Finds every function defined in the tree's src/ (.cpp and .h files) and
// measures it from the first line of its declaration to its closing brace.
// A function longer than 80 lines fails unless the allowed list names it with
// its size; a listed function that grew fails too, and so does an entry that
// is no longer true (its function is gone, fits, or is shorter than listed),
// so the list only shrinks. `--list` prints the entries the tree needs.
//
// It reads C++ tokens, not lines (GuardrailSources.h: comments, string and
// character literals, raw ones too, and preprocessor lines are skipped), and
// braces are matched.
// A brace at namespace or class scope opens a function body when the
// declaration before it has a parameter list outside template arguments and
// no "=" (which makes it an initializer); namespace, class and enum bodies are
// told apart by their keyword. A function's lambdas and local classes count
// within it; a lambda bound to a name at namespace or class scope is a
// function of that name, and so is each lambda written inside the initializer
// of that name (a table's entries, a call's arguments), as "name(lambda)".
// The whole tree takes under a second, unoptimised.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "GuardrailSources.h"

namespace {

namespace fs = std::filesystem;

constexpr int longestAllowedFunction = 80;

using guardrails::Lexer;
using guardrails::Token;
using guardrails::TokenKind;

struct FunctionSize {
    std::string file;
    std::string name;
    int lines;
};

bool isMacroName(const std::string& word)
{
    // The project's functions are camelCase; an all-capitals word before a
    // parameter list is a macro (Q_PROPERTY, Q_DECLARE_METATYPE).
    return word.size() > 1 && std::all_of(word.begin(), word.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                      c == '_';
           });
}

/// A word whose parentheses are no parameter list: a macro's arguments, an
/// operand of decltype, alignas or noexcept, or a constraint ("template <class
/// T> requires(...) int f(T)" is f's, not a function named requires).
bool opensNoParameters(const Token& token)
{
    return token.kind == TokenKind::identifier &&
           (isMacroName(token.text) || token.text == "decltype" || token.text == "alignas" ||
            token.text == "noexcept" || token.text == "requires");
}

bool isPunctuation(const Token& token, std::string_view text)
{
    return token.kind == TokenKind::punctuation && token.text == text;
}

class FunctionFinder {
public:
    FunctionFinder(std::string file, std::vector<Token> tokens) : file_(std::move(file)), tokens_(std::move(tokens)) {}

    std::vector<FunctionSize> functions()
    {
        std::size_t at = 0;
        std::vector<std::string> scope;
        while (at < tokens_.size()) at = declarations(at, scope);
        return std::move(found_);
    }

private:
    /// The index just past the bracket that closes the one at `open`.
    std::size_t pastClosing(std::size_t open) const
    {
        int depth = 0;
        for (std::size_t at = open; at < tokens_.size(); ++at) {
            const Token& token = tokens_[at];
            if (token.kind != TokenKind::punctuation) continue;
            const char c = token.text[0];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') {
                if (--depth == 0) return at + 1;
            }
        }
        return tokens_.size();
    }

    /// One declaration's tokens so far; a bracketed group is one entry.
    struct Head {
        struct Entry {
            std::size_t token;
            /// Past the group's closing bracket; equal to token + 1 for a plain token.
            std::size_t end;
            int angleDepth;
        };
        std::vector<Entry> entries;
        int angleDepth = 0;
        bool hasParameters = false;
        bool inInitializerList = false;
        bool inOperatorName = false;
    };

    bool isWord(const Head::Entry& entry, std::string_view word) const
    {
        const Token& token = tokens_[entry.token];
        return token.kind == TokenKind::identifier && token.text == word;
    }

    /// The declaration's keyword that makes its brace a scope: "namespace",
    /// "class", "struct", "union", "enum", "extern" (for extern "C"), or empty.
    std::string scopeKeyword(const Head& head) const
    {
        for (const auto& entry : head.entries) {
            if (entry.angleDepth != 0) continue;
            for (const char* keyword : {"namespace", "class", "struct", "union", "enum"}) {
                if (isWord(entry, keyword)) return keyword;
            }
        }
        if (!head.entries.empty() && isWord(head.entries.front(), "extern")) return "extern";
        return {};
    }

    /// Whether the class key comes after every parameter list (so the brace
    /// is the class's, not a function returning an elaborated type's).
    bool classKeyAfterParameters(const Head& head) const
    {
        bool parametersSeen = false;
        for (const auto& entry : head.entries) {
            if (entry.end > entry.token + 1 && isPunctuation(tokens_[entry.token], "(") && entry.angleDepth == 0) {
                const std::size_t before = &entry - head.entries.data();
                if (before == 0 || !opensNoParameters(tokens_[head.entries[before - 1].token])) parametersSeen = true;
            }
            for (const char* keyword : {"class", "struct", "union", "enum"}) {
                if (entry.angleDepth == 0 && isWord(entry, keyword)) return !parametersSeen;
            }
        }
        return false;
    }

    bool isGroup(const Head::Entry& entry, std::string_view open) const
    {
        return isPunctuation(tokens_[entry.token], open) && entry.end > entry.token + 1;
    }

    /// The name before the parameter list: its qualifiers, a destructor's "~"
    /// and an operator's symbol included.
    std::string functionName(const Head& head) const
    {
        const auto& entries = head.entries;
        std::string name;
        std::size_t nameStart = entries.size();
        for (std::size_t index = 0; index < entries.size() && nameStart == entries.size(); ++index) {
            if (entries[index].angleDepth != 0) continue;
            if (isWord(entries[index], "operator")) {
                // operator() names itself with its first, empty, parentheses.
                name = "operator";
                std::size_t part = index + 1;
                if (part + 1 < entries.size() && isGroup(entries[part], "(") && isGroup(entries[part + 1], "(")) {
                    name += "()";
                } else {
                    for (; part < entries.size() && !isGroup(entries[part], "("); ++part) {
                        const Token& token = tokens_[entries[part].token];
                        if (token.kind == TokenKind::identifier) name += " ";
                        name += isGroup(entries[part], "[") ? "[]" : token.text;
                    }
                }
                nameStart = index;
            } else if (index > 0 && isGroup(entries[index], "(")) {
                const Token& before = tokens_[entries[index - 1].token];
                if (before.kind == TokenKind::identifier && !opensNoParameters(before)) {
                    name = before.text;
                    nameStart = index - 1;
                }
            }
        }
        if (nameStart == entries.size()) return "(unnamed)";
        // Qualifiers: Outer::Inner::name, ~name.
        std::size_t at = nameStart;
        if (at > 0 && isPunctuation(tokens_[entries[at - 1].token], "~")) {
            name = "~" + name;
            --at;
        }
        while (at >= 2 && isPunctuation(tokens_[entries[at - 1].token], "::") &&
               tokens_[entries[at - 2].token].kind == TokenKind::identifier) {
            name = tokens_[entries[at - 2].token].text + "::" + name;
            at -= 2;
        }
        return name;
    }

    /// The first line of the declaration: leading macro lines (Q_INVOKABLE,
    /// Q_PROPERTY(...)) do not count.
    int firstLine(const Head& head) const
    {
        std::size_t index = 0;
        while (index < head.entries.size()) {
            const Token& token = tokens_[head.entries[index].token];
            if (token.kind != TokenKind::identifier || !isMacroName(token.text)) break;
            ++index;
            if (index < head.entries.size() && isPunctuation(tokens_[head.entries[index].token], "(")) ++index;
        }
        if (index == head.entries.size()) index = 0;
        return tokens_[head.entries[index].token].line;
    }

    /// The class name a class head declares, qualifiers included.
    std::string className(const Head& head) const
    {
        std::string name;
        bool afterKey = false;
        for (const auto& entry : head.entries) {
            const Token& token = tokens_[entry.token];
            if (entry.angleDepth != 0) continue;
            if (!afterKey) {
                afterKey = isWord(entry, "class") || isWord(entry, "struct") || isWord(entry, "union");
                continue;
            }
            if (isPunctuation(token, ":")) break;
            if (token.kind == TokenKind::identifier && token.text != "final" && token.text != "alignas") {
                if (name.empty() || name.ends_with("::")) {
                    name += token.text;
                } else {
                    name = token.text;
                }
            } else if (isPunctuation(token, "::")) {
                name += "::";
            }
        }
        return name;
    }

    bool hasInitializer(const Head& head) const
    {
        bool inOperatorName = false;
        for (const auto& entry : head.entries) {
            if (isWord(entry, "operator")) inOperatorName = true;
            if (isPunctuation(tokens_[entry.token], "(")) inOperatorName = false;
            if (entry.angleDepth == 0 && !inOperatorName && isPunctuation(tokens_[entry.token], "=")) return true;
        }
        return false;
    }

    /// Reads declarations from `at` until the brace that closes the current
    /// scope (or the end of the file); returns the index past it.
    std::size_t declarations(std::size_t at, std::vector<std::string>& scope)
    {
        Head head;
        while (at < tokens_.size()) {
            const Token& token = tokens_[at];
            if (token.kind == TokenKind::punctuation) {
                const char c = token.text[0];
                if (c == '}') return at + 1;
                if (c == ';') {
                    // A declaration's initializer may pass lambdas to a call
                    // ("= makeTable([] { ... })", "x(wrap([] { ... }))").
                    for (const auto& entry : head.entries) {
                        if (isGroup(entry, "("))
                            lambdasWithin(entry.token + 1, entry.end - 1, initializedName(head), scope);
                    }
                    head = Head{};
                    ++at;
                    continue;
                }
                if (token.text == ":" && !head.hasParameters && !head.entries.empty()) {
                    const Token& last = tokens_[head.entries.back().token];
                    if (last.kind == TokenKind::identifier &&
                        (last.text == "public" || last.text == "private" || last.text == "protected" ||
                         last.text == "signals" || last.text == "slots" || isMacroName(last.text))) {
                        head = Head{}; // an access label
                        ++at;
                        continue;
                    }
                }
                if (token.text == ":" && head.hasParameters) head.inInitializerList = true;
                // An operator's own symbol (operator<, operator<<) opens no template arguments.
                if (c == '<' && !head.inOperatorName) ++head.angleDepth;
                if (c == '>' && !head.inOperatorName && head.angleDepth > 0) --head.angleDepth;
                if (c == '(' || c == '[') {
                    const std::size_t end = pastClosing(at);
                    if (c == '(' && head.angleDepth == 0 && !head.entries.empty()) {
                        if (!opensNoParameters(tokens_[head.entries.back().token])) head.hasParameters = true;
                    }
                    if (c == '(') head.inOperatorName = false;
                    head.entries.push_back({at, end, head.angleDepth});
                    at = end;
                    continue;
                }
                if (c == '{') {
                    at = brace(at, head, scope);
                    continue;
                }
            }
            if (token.kind == TokenKind::identifier && token.text == "operator") head.inOperatorName = true;
            head.entries.push_back({at, at + 1, head.angleDepth});
            ++at;
        }
        return at;
    }

    /// Handles the brace at `open` that follows `head`; returns where to go on.
    std::size_t brace(std::size_t open, Head& head, std::vector<std::string>& scope)
    {
        const std::string keyword = scopeKeyword(head);
        if (keyword == "namespace" || (keyword == "extern" && head.entries.size() == 2)) {
            const std::size_t end = declarations(open + 1, scope);
            head = Head{};
            return end;
        }
        if (!keyword.empty() && keyword != "extern" && classKeyAfterParameters(head)) {
            if (keyword == "enum") {
                head.entries.push_back({open, pastClosing(open), head.angleDepth});
                return pastClosing(open);
            }
            scope.push_back(className(head));
            const std::size_t end = declarations(open + 1, scope);
            scope.pop_back();
            // What may follow the class body up to its ";" declares no function.
            head = Head{};
            head.entries.push_back({open, end, 0});
            return end;
        }
        const std::size_t end = pastClosing(open);
        const bool memberInitializer = head.inInitializerList && !head.entries.empty() &&
                                       (tokens_[head.entries.back().token].kind == TokenKind::identifier ||
                                        isPunctuation(tokens_[head.entries.back().token], ">"));
        if (head.hasParameters && !hasInitializer(head) && !memberInitializer && head.angleDepth == 0) {
            std::string name = functionName(head);
            for (auto outer = scope.rbegin(); outer != scope.rend(); ++outer) {
                if (!outer->empty()) name = *outer + "::" + name;
            }
            const int lines = tokens_[end - 1].line - firstLine(head) + 1;
            found_.push_back({file_, name, lines});
            head = Head{};
            return end;
        }
        if (const std::optional<std::string> bound = boundLambdaName(head)) {
            std::string name = *bound;
            for (auto outer = scope.rbegin(); outer != scope.rend(); ++outer) {
                if (!outer->empty()) name = *outer + "::" + name;
            }
            found_.push_back({file_, name, tokens_[end - 1].line - firstLine(head) + 1});
            head = Head{};
            return end;
        }
        // A braced initializer, or a member initializer's braces (whose
        // lambdas count within their constructor).
        if (!memberInitializer) lambdasWithin(open + 1, end - 1, initializedName(head), scope);
        head.entries.push_back({open, end, head.angleDepth});
        return end;
    }

    /// The name a declaration at namespace or class scope gives what it
    /// initializes: the last word before its "=" or its braces.
    std::string initializedName(const Head& head) const
    {
        std::string name = "(unnamed)";
        for (const auto& entry : head.entries) {
            if (entry.angleDepth == 0 && isPunctuation(tokens_[entry.token], "=")) break;
            if (entry.angleDepth == 0 && tokens_[entry.token].kind == TokenKind::identifier) {
                name = tokens_[entry.token].text;
            }
        }
        return name;
    }

    /// Where the lambda whose capture list opens at `open` has its body's
    /// brace: after the capture list come template parameters, a parameter
    /// list, specifiers and a trailing return type, or nothing. None when the
    /// brackets are a subscript, an array's bound or an attribute.
    std::optional<std::size_t> lambdaBody(std::size_t open, std::size_t end) const
    {
        if (open > 0) {
            const Token& before = tokens_[open - 1];
            if (before.kind == TokenKind::identifier || before.kind == TokenKind::literal ||
                isPunctuation(before, ")") || isPunctuation(before, "]") || isPunctuation(before, "[")) {
                return std::nullopt;
            }
        }
        if (open + 1 < end && isPunctuation(tokens_[open + 1], "[")) return std::nullopt; // [[attribute]]
        std::size_t at = pastClosing(open);
        while (at < end) {
            const Token& token = tokens_[at];
            if (isPunctuation(token, "{")) return at;
            if (isPunctuation(token, "(")) {
                at = pastClosing(at);
            } else if (token.kind == TokenKind::identifier || isPunctuation(token, "::") ||
                       isPunctuation(token, "->") || isPunctuation(token, "<") || isPunctuation(token, ">") ||
                       isPunctuation(token, ",") || isPunctuation(token, "*") || isPunctuation(token, "&")) {
                // A comma only within template parameters or a return type's arguments.
                if (isPunctuation(token, ",") && !isPunctuation(tokens_[at - 1], ">") &&
                    tokens_[at - 1].kind != TokenKind::identifier) {
                    return std::nullopt;
                }
                ++at;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    /// The lambdas written in an initializer at namespace or class scope, the
    /// tokens [begin, end): each outermost one is a function of the name it
    /// initializes (a table's entries, a call's arguments), its own lambdas
    /// within it.
    void lambdasWithin(std::size_t begin, std::size_t end, const std::string& initialized,
                       const std::vector<std::string>& scope)
    {
        for (std::size_t at = begin; at < end; ++at) {
            if (!isPunctuation(tokens_[at], "[")) continue;
            const std::optional<std::size_t> body = lambdaBody(at, end);
            if (!body) continue;
            const std::size_t past = pastClosing(*body);
            std::string name = initialized + "(lambda)";
            for (auto outer = scope.rbegin(); outer != scope.rend(); ++outer) {
                if (!outer->empty()) name = *outer + "::" + name;
            }
            found_.push_back({file_, name, tokens_[past - 1].line - tokens_[at].line + 1});
            at = past - 1;
        }
    }

    /// The name a lambda is bound to at namespace or class scope ("const auto
    /// step = [&](...) {"), when the brace opens that lambda's body: its first
    /// entry after the "=" is the capture list. It is a function like any other.
    std::optional<std::string> boundLambdaName(const Head& head) const
    {
        const auto& entries = head.entries;
        for (std::size_t index = 1; index + 1 < entries.size(); ++index) {
            if (entries[index].angleDepth != 0 || !isPunctuation(tokens_[entries[index].token], "=")) continue;
            const Token& bound = tokens_[entries[index - 1].token];
            if (bound.kind != TokenKind::identifier || !isGroup(entries[index + 1], "[")) return std::nullopt;
            return bound.text;
        }
        return std::nullopt;
    }

    std::string file_;
    std::vector<Token> tokens_;
    std::vector<FunctionSize> found_;
};

/// (file below src/, function) -> lines.
using FunctionLines = std::map<std::pair<std::string, std::string>, int>;

/// Every function over the limit; a second
/// function of one name in one file is "name#2".
FunctionLines longFunctions(const fs::path& root, int& files)
{
    FunctionLines longOnes;
    const fs::path src = root / "src";
    const std::vector<fs::path> paths = guardrails::sourceFiles(src);
    files = static_cast<int>(paths.size());
    for (const fs::path& path : paths) {
        const std::string shown = path.lexically_relative(src).generic_string();
        FunctionFinder finder(shown, Lexer(guardrails::readFile(path)).tokens());
        std::map<std::string, int> seen;
        for (const FunctionSize& function : finder.functions()) {
            const int occurrence = ++seen[function.name];
            if (function.lines <= longestAllowedFunction) continue;
            const std::string name = occurrence == 1 ? function.name : function.name + "#" + std::to_string(occurrence);
            longOnes[{shown, name}] = function.lines;
        }
    }
    return longOnes;
}

/// The allowed list: "<path below src/> <function> <lines>" a line.
FunctionLines allowedFunctions(const fs::path& list, bool& readable)
{
    FunctionLines allowed;
    std::ifstream in(list);
    readable = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        // "#" at the start or after a blank starts a comment; "name#2" is a name.
        for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
            if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) {
                line.erase(at);
                break;
            }
        }
        std::istringstream fields(line);
        std::string file;
        std::string name;
        int lines = 0;
        if (!(fields >> file)) continue;
        if (!(fields >> name >> lines)) {
            std::cout << list.generic_string() << ": not \"<file> <function> <lines>\": " << line << "\n";
            readable = false;
            continue;
        }
        allowed[{file, name}] = lines;
    }
    return allowed;
}

struct Verdict {
    int notAllowed = 0;
    int grown = 0;
    int notTrue = 0;
};

/// Each long function against its entry, and each entry against the tree.
Verdict compared(const FunctionLines& longOnes, const FunctionLines& allowed)
{
    Verdict verdict;
    for (const auto& [function, lines] : longOnes) {
        const std::string shown = "src/" + function.first + ": " + function.second;
        const auto entry = allowed.find(function);
        if (entry == allowed.end()) {
            std::cout << shown << " has " << lines << " lines, more than " << longestAllowedFunction
                      << "; split it into named steps (the allowed list only shrinks)\n";
            ++verdict.notAllowed;
        } else if (lines > entry->second) {
            std::cout << shown << " grew to " << lines << " lines from the " << entry->second
                      << " the allowed list gives it\n";
            ++verdict.grown;
        } else if (lines < entry->second) {
            std::cout << shown << " is down to " << lines << " lines from " << entry->second
                      << "; lower its entry in the allowed list\n";
            ++verdict.notTrue;
        }
    }
    for (const auto& [function, lines] : allowed) {
        if (longOnes.contains(function)) continue;
        std::cout << "src/" << function.first << ": " << function.second << " is gone or within "
                  << longestAllowedFunction << " lines; remove its entry from the allowed list\n";
        ++verdict.notTrue;
    }
    return verdict;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <source tree> <allowed list> [--list]\n";
        return 2;
    }
    const fs::path root = argv[1];
    int files = 0;
    const FunctionLines longOnes = longFunctions(root, files);
    if (argc > 3 && std::string_view(argv[3]) == "--list") {
        for (const auto& [function, lines] : longOnes) {
            std::cout << function.first << " " << function.second << " " << lines << "\n";
        }
        return 0;
    }
    bool readable = false;
    const FunctionLines allowed = allowedFunctions(argv[2], readable);
    const Verdict verdict = compared(longOnes, allowed);
    std::cout << "function sizes: " << files << " files, functions over " << longestAllowedFunction << " lines "
              << longOnes.size() << ", not allowed " << verdict.notAllowed << ", grown " << verdict.grown
              << ", allowed entries not true " << verdict.notTrue << "\n";
    if (!readable) {
        std::cout << "the allowed list " << argv[2] << " cannot be read\n";
        return 1;
    }
    if (files == 0) {
        std::cout << "no source files below " << (root / "src").generic_string() << "\n";
        return 1;
    }
    return verdict.notAllowed + verdict.grown + verdict.notTrue == 0 ? 0 : 1;
}
