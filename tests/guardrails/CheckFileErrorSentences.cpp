// The file error sentence guardrail, run by CTest (tests/CMakeLists.txt):
//
//   QuendralFileErrorSentences <source tree> <allowed list>
//
// A seller is told why a write failed by the one reason, `errorReason`
// (QuendralFoundation/ErrorDescription.h): a file error's plain cause ("No
// space left on device"), never its `what()`, which starts with the file's
// path ("<path>/local-state.json: cannot create a temporary file: …"). This
// finds, in the .cpp and .h files of the layers that word what a seller is
// told (the workflow layer and the application), every statement that builds
// text (a "+", "+=", "<<", ".arg(", "format(" or ".append(") out of
//   - the `what()` of an error caught as a type a file error can be
//     (std::exception, std::runtime_error, std::system_error,
//     std::filesystem::filesystem_error, FileError; const on either side,
//     qualified from the global namespace or not), or
//   - `errorDescription(…)`, which is that `what()` for any error.
// Such a `what()` or `errorDescription(…)` counts too where it is the
// sentence as it is: returned, kept as a message, a description, a reason or
// a status ("description = error.what()"), or handed to what the seller reads
// (an alert, a result's failure, a setter of a message or an error), made a
// string first or not. A log line's call is none of these.
// The `what()` of a file error caught as its own type (FileError,
// filesystem_error) counts wherever it is used, built into a sentence or not.
// An error caught as any other type counts nowhere: the error types of the
// design give their user-facing text as `what()`, without a path.
// An error is caught so by a catch clause (its type named through a `using`
// or `typedef` alias too), by a lambda's or a function's parameter, or by a
// copy of a caught error; and a `what()` or `errorDescription(…)` kept under
// a name that is no message ("const std::string why = error.what();") counts
// where that name is used, as the error's would.
//
// The files that may keep such sentences are listed, with how many and why,
// as "<path below src/> <count>" in the allowed list; an entry whose count is
// no longer true fails too, so the list stays short and true.
//
// It reads C++ tokens, not lines (GuardrailSources.h): comments, preprocessor
// lines, string and character literals (raw ones too) are never mistaken for code.

#include <cctype>
#include <cstddef>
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

/// The layers whose sentences reach the seller.
const std::vector<std::string> sentenceLayers = {"QuendralWorkflowCore", "QuendralMornex"};

using guardrails::isIdentifierStart;
using guardrails::Token;
using guardrails::TokenKind;

/// The tokens of one file, without comments and preprocessor lines.
std::vector<Token> tokensOf(const std::string& source)
{
    return guardrails::Lexer(source, {"::", "->", "++", "+=", "<<"}).tokens();
}

/// What a catch clause's type says of the error it takes.
enum class Caught { other, maybeFileError, fileError };

/// The file's type aliases ("using Failure = std::exception;", "typedef
/// std::runtime_error Refusal;"): each name and the type it stands for.
using Aliases = std::map<std::string, std::string>;

/// `words` joined, const and references left out, without a leading "::".
std::string typeOf(const std::vector<std::string>& words)
{
    std::string type;
    for (const std::string& word : words) {
        if (word != "const" && word != "&" && word != "&&") type += word;
    }
    if (type.starts_with("::")) type.erase(0, 2);
    return type;
}

Aliases aliasesOf(const std::vector<Token>& tokens)
{
    Aliases aliases;
    for (std::size_t index = 0; index + 2 < tokens.size(); ++index) {
        if (tokens[index].kind != TokenKind::identifier) continue;
        std::vector<std::string> words;
        std::size_t end = index + 1;
        for (; end < tokens.size() && tokens[end].text != ";" && tokens[end].kind != TokenKind::literal; ++end)
            words.push_back(tokens[end].text);
        if (end == tokens.size() || words.size() < 2) continue;
        if (tokens[index].text == "using" && tokens[index + 1].kind == TokenKind::identifier && words[1] == "=") {
            aliases[words[0]] = typeOf({words.begin() + 2, words.end()});
        } else if (tokens[index].text == "typedef" && isIdentifierStart(words.back().front())) {
            aliases[words.back()] = typeOf({words.begin(), words.end() - 1});
        }
    }
    return aliases;
}

/// `types` are the clause's tokens before its name, const and references left out.
Caught caughtAs(std::vector<std::string> types, const Aliases& aliases)
{
    std::string type = typeOf(types);
    // An alias of an alias, a few deep at most.
    for (int depth = 0; depth < 4 && aliases.contains(type); ++depth) type = aliases.at(type);
    static const std::set<std::string> fileErrors = {
        "FileError",        "files::FileError",     "quendral::FileError",
        "filesystem_error", "fs::filesystem_error", "std::filesystem::filesystem_error"};
    static const std::set<std::string> bases = {"std::exception", "std::runtime_error", "std::system_error"};
    if (fileErrors.contains(type)) return Caught::fileError;
    if (bases.contains(type)) return Caught::maybeFileError;
    return Caught::other;
}

/// Whether a call to `word` tells the seller its text: an alert, a result's
/// failure, or a setter of a message, error or status the screens show
/// (setLastErrorMessage, setRunWarningMessage, setStatusText…).
bool tellsTheSeller(const std::string& word)
{
    static const std::set<std::string> calls = {"raiseAlert", "showAlert", "failure", "failed"};
    if (calls.contains(word)) return true;
    if (word.size() < 4 || !word.starts_with("set") || !std::isupper(static_cast<unsigned char>(word[3]))) return false;
    for (const std::string_view told : {"Message", "Error", "Status", "Warning", "Alert", "Failure", "Reason"}) {
        if (word.find(told) != std::string::npos) return true;
    }
    return false;
}

/// Whether a variable or field of this name holds what the seller is told
/// (a message, a description, a reason, a status…).
bool holdsWhatIsTold(const std::string& word)
{
    std::string lower;
    for (const char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string_view told :
         {"message", "description", "reason", "status", "failure", "error", "alert", "warning"}) {
        if (lower.find(told) != std::string::npos) return true;
    }
    return false;
}

/// The index of the ")" that closes the "(" at `open`, or the end.
std::size_t closingParenthesis(const std::vector<Token>& tokens, std::size_t open)
{
    int parens = 0;
    for (std::size_t index = open; index < tokens.size(); ++index) {
        if (tokens[index].kind == TokenKind::literal) continue;
        if (tokens[index].text == "(") ++parens;
        if (tokens[index].text == ")" && --parens == 0) return index;
    }
    return tokens.size();
}

/// Whether the expression [begin, end) (an error's `what()` or
/// `errorDescription(…)`) is the seller's sentence as it is: returned, kept
/// as a message, a reason or a status ("description = error.what()"), or
/// handed to what the seller reads (an alert, a result's failure, a setter of
/// a message), perhaps only made a string first.
bool toldWhole(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
{
    const auto is = [&](std::size_t index, std::string_view text) {
        return index < tokens.size() && tokens[index].kind != TokenKind::literal && tokens[index].text == text;
    };
    static const std::set<std::string> makesAString = {"fromStdString", "fromUtf8", "fromLocal8Bit",
                                                       "string",        "QString",  "trimmed"};
    while (begin >= 2 && is(begin - 1, "(") && is(end, ")") && makesAString.contains(tokens[begin - 2].text)) {
        begin -= 2;
        while (begin >= 2 && is(begin - 1, "::") && tokens[begin - 2].kind == TokenKind::identifier) begin -= 2;
        if (begin >= 1 && is(begin - 1, "::")) --begin;
        ++end;
    }
    if (begin == 0) return false;
    const bool endsThere = is(end, ";") || is(end, ",") || is(end, ")") || is(end, "}");
    if (!endsThere) return false;
    if (is(begin - 1, "return")) return is(end, ";");
    if (is(begin - 1, "=")) {
        return begin >= 2 && tokens[begin - 2].kind == TokenKind::identifier && holdsWhatIsTold(tokens[begin - 2].text);
    }
    if (!(is(begin - 1, "(") || is(begin - 1, ",")) || !(is(end, ")") || is(end, ","))) return false;
    // The call it is an argument of.
    int parens = 0;
    for (std::size_t index = begin; index-- > 0;) {
        if (tokens[index].kind == TokenKind::literal) continue;
        if (tokens[index].text == ")") ++parens;
        if (tokens[index].text == "(" && parens-- == 0) {
            return index > 0 && tokens[index - 1].kind == TokenKind::identifier &&
                   tellsTheSeller(tokens[index - 1].text);
        }
        if (tokens[index].text == ";" || tokens[index].text == "{" || tokens[index].text == "}") return false;
    }
    return false;
}

struct Use {
    int line;
    Caught caught;
    bool toldWhole;
};

/// An error caught (a catch clause's, a lambda's or a function's
/// parameter, or a copy of one), or a text kept from its `what()` under a
/// name that is no message: each until its block closes.
struct OpenCatch {
    std::string name;
    Caught caught;
    int depth; ///< The brace depth inside its block.
};

/// The names and types of the parameters in [open + 1, close), each split at its top-level commas.
std::vector<std::pair<std::string, std::vector<std::string>>> parametersOf(const std::vector<Token>& tokens,
                                                                           std::size_t open, std::size_t close)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> parameters;
    std::vector<std::string> words;
    int nested = 0;
    const auto endParameter = [&] {
        if (words.size() > 1 && isIdentifierStart(words.back().front())) {
            std::string name = words.back();
            words.pop_back();
            parameters.emplace_back(std::move(name), std::move(words));
        }
        words.clear();
    };
    for (std::size_t index = open + 1; index < close; ++index) {
        const Token& token = tokens[index];
        if (token.kind == TokenKind::literal) continue;
        if (token.text == "(" || token.text == "<" || token.text == "[" || token.text == "{") ++nested;
        if (token.text == ")" || token.text == ">" || token.text == "]" || token.text == "}") --nested;
        if (nested == 0 && token.text == ",") {
            endParameter();
            continue;
        }
        words.push_back(token.text);
    }
    endParameter();
    return parameters;
}

/// Whether the ")" at `close` ends a parameter list whose body follows
/// (specifiers and a trailing return type between), not a call.
bool opensABody(const std::vector<Token>& tokens, std::size_t close)
{
    static const std::set<std::string> between = {"const", "noexcept", "mutable", "override", "->",
                                                  "::",    "<",        ">",       "&",        "*"};
    for (std::size_t index = close + 1; index < tokens.size(); ++index) {
        const Token& token = tokens[index];
        if (token.kind == TokenKind::literal) return false;
        if (token.text == "{") return true;
        if (token.kind != TokenKind::identifier && !between.contains(token.text)) return false;
    }
    return false;
}

/// The lines of a file's statements that tell a file error's `what()`.
std::vector<int> sentenceLines(const std::vector<Token>& tokens)
{
    const Aliases aliases = aliasesOf(tokens);
    std::vector<int> found;
    std::vector<OpenCatch> catches;
    /// Texts kept from a caught error's `what()` (or `errorDescription`) under a name that is no message.
    std::vector<OpenCatch> kept;
    std::optional<OpenCatch> pending; ///< A catch clause read, its block not open yet.
    int depth = 0;
    // The statement under way: whether it builds text, and what it is built
    // of (each use with whether it is told whole).
    bool builds = false;
    std::vector<Use> uses;
    const auto endStatement = [&] {
        for (const Use& use : uses) {
            if (use.caught == Caught::fileError || builds || use.toldWhole) found.push_back(use.line);
        }
        builds = false;
        uses.clear();
    };
    const auto is = [&](std::size_t index, std::string_view text) {
        return index < tokens.size() && tokens[index].kind != TokenKind::literal && tokens[index].text == text;
    };
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const Token& token = tokens[index];
        if (token.kind == TokenKind::literal) continue;
        if (token.text == "{" || token.text == "}" || token.text == ";") {
            endStatement();
            if (token.text == "{") {
                ++depth;
                if (pending) {
                    pending->depth = depth;
                    catches.push_back(*pending);
                    pending.reset();
                }
            } else if (token.text == "}") {
                while (!catches.empty() && catches.back().depth == depth) catches.pop_back();
                while (!kept.empty() && kept.back().depth == depth) kept.pop_back();
                --depth;
            }
            continue;
        }
        if (token.text == "catch" && is(index + 1, "(")) {
            std::vector<std::string> words;
            std::size_t close = index + 2;
            for (int parens = 1; close < tokens.size(); ++close) {
                if (is(close, "(")) ++parens;
                if (is(close, ")") && --parens == 0) break;
                words.push_back(tokens[close].text);
            }
            std::string name;
            if (!words.empty() && isIdentifierStart(words.back().front()) && words.size() > 1) {
                name = words.back();
                words.pop_back();
            }
            pending = OpenCatch{name, caughtAs(words, aliases), 0};
            index = close;
            continue;
        }
        // A lambda's or a function's parameter that takes an error is caught as a catch clause's.
        if (token.text == "(" && index > 0 && (is(index - 1, "]") || tokens[index - 1].kind == TokenKind::identifier)) {
            const std::size_t close = closingParenthesis(tokens, index);
            if (close < tokens.size() && opensABody(tokens, close)) {
                for (const auto& [name, types] : parametersOf(tokens, index, close)) {
                    const Caught caught = caughtAs(types, aliases);
                    if (caught == Caught::other) continue;
                    pending = OpenCatch{name, caught, 0};
                    break;
                }
            }
        }
        if (token.text == "+" || token.text == "+=" || token.text == "<<") builds = true;
        if ((token.text == "arg" || token.text == "append") && index > 0 &&
            (is(index - 1, ".") || is(index - 1, "->")) && is(index + 1, "("))
            builds = true;
        if (token.text == "format" && is(index + 1, "(")) builds = true;
        const bool member = index > 0 && (is(index - 1, ".") || is(index - 1, "->"));
        // A text kept so ("const std::string why = error.what();") is the error's what() wherever it goes.
        const auto keepsUnderAnotherName = [&](std::size_t begin, std::size_t end, Caught caught, bool told) {
            if (told || caught == Caught::fileError || !is(end, ";") || !is(begin - 1, "=") || begin < 2 ||
                tokens[begin - 2].kind != TokenKind::identifier)
                return;
            kept.push_back({tokens[begin - 2].text, caught, depth});
        };
        if (token.text == "errorDescription" && !member && is(index + 1, "(")) {
            const std::size_t end = closingParenthesis(tokens, index + 1) + 1;
            const bool told = toldWhole(tokens, index, end);
            uses.push_back({token.line, Caught::maybeFileError, told});
            keepsUnderAnotherName(index, end, Caught::maybeFileError, told);
        }
        if (token.kind != TokenKind::identifier || member) continue;
        const auto openNamed = [&](const std::vector<OpenCatch>& open) -> const OpenCatch* {
            for (auto each = open.rbegin(); each != open.rend(); ++each) {
                if (each->name == token.text) return &*each;
            }
            return nullptr;
        };
        if (const OpenCatch* text = openNamed(kept); text && !is(index + 1, "=") && !is(index + 1, "(")) {
            uses.push_back({token.line, text->caught, toldWhole(tokens, index, index + 1)});
            continue;
        }
        const OpenCatch* caught = openNamed(catches);
        if (!caught || caught->caught == Caught::other) continue;
        if (is(index + 1, ".") && is(index + 2, "what") && is(index + 3, "(")) {
            const bool told = toldWhole(tokens, index, index + 5);
            uses.push_back({token.line, caught->caught, told});
            keepsUnderAnotherName(index, index + 5, caught->caught, told);
            continue;
        }
        // A copy of the error ("const std::exception copy = error;", "std::runtime_error kept(error);") is caught as it
        // is.
        const bool assigned = index >= 2 && is(index - 1, "=") && is(index + 1, ";");
        const bool constructed = index >= 3 && is(index - 1, "(") && is(index + 1, ")") && is(index + 2, ";") &&
                                 (tokens[index - 3].kind == TokenKind::identifier || is(index - 3, ">")) &&
                                 tokens[index - 3].text != "return";
        if ((assigned || constructed) && tokens[index - 2].kind == TokenKind::identifier)
            catches.push_back({tokens[index - 2].text, caught->caught, depth});
    }
    return found;
}

using Counts = std::map<std::string, int>;

Counts allowedCounts(const fs::path& list, bool& readable)
{
    Counts allowed;
    std::ifstream in(list);
    readable = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string path;
        int count = 0;
        if (words >> path >> count) allowed[path] = count;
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
    const fs::path source = fs::path(argv[1]) / "src";
    int files = 0;
    int sentences = 0;
    Counts found;
    std::map<std::string, std::vector<int>> linesByFile;
    for (const std::string& layer : sentenceLayers) {
        for (const fs::path& path : guardrails::sourceFiles(source / layer)) {
            ++files;
            const std::string shown = fs::relative(path, source).generic_string();
            for (const int line : sentenceLines(tokensOf(guardrails::readFile(path)))) {
                found[shown] += 1;
                linesByFile[shown].push_back(line);
                ++sentences;
            }
        }
    }
    bool readable = false;
    const Counts allowed = allowedCounts(argv[2], readable);
    int notAllowed = 0;
    int notTrue = 0;
    for (const auto& [file, count] : found) {
        const auto entry = allowed.find(file);
        const int allowedCount = entry == allowed.end() ? 0 : entry->second;
        if (count <= allowedCount) continue;
        notAllowed += count - allowedCount;
        for (const int line : linesByFile[file]) {
            std::cout << "src/" << file << ":" << line << ": a sentence told from a caught error's what(); "
                      << "tell it by errorReason\n";
        }
    }
    for (const auto& [file, count] : allowed) {
        const auto seen = found.find(file);
        if (seen == found.end() || seen->second != count) {
            std::cout << "src/" << file << ": allowed " << count << ", found "
                      << (seen == found.end() ? 0 : seen->second) << "\n";
            ++notTrue;
        }
    }
    std::cout << "file error sentences: " << files << " files, sentences from what() " << sentences << ", not allowed "
              << notAllowed << ", allowed entries not true " << notTrue << "\n";
    if (!readable) {
        std::cout << "the allowed list " << argv[2] << " cannot be read\n";
        return 1;
    }
    if (files == 0) {
        std::cout << "no source files below " << source.generic_string() << "\n";
        return 1;
    }
    return notAllowed + notTrue == 0 ? 0 : 1;
}
