// What the guardrail checkers (tests/guardrails/Check*.cpp) read alike: the
// .cpp and .h files below a folder, and their C++ tokens. Comments, string and
// character literals (raw ones too) and preprocessor lines are skipped, so
// none of them is mistaken for code; each checker keeps its own rules and its
// own allowed list.

#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace guardrails {

namespace fs = std::filesystem;

enum class TokenKind { identifier, literal, punctuation };

struct Token {
    TokenKind kind;
    std::string text;
    int line;
};

inline bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// Reads one file into tokens without comments and preprocessor lines; a
/// string or character literal is one token.
class Lexer {
public:
    /// `pairs` are the two-character punctuators a checker reads as one token
    /// ("::" and "->" for all; "==" or "<<" where its rules compare or build).
    explicit Lexer(std::string source, std::vector<std::string_view> pairs = {"::", "->"})
        : source_(std::move(source)), pairs_(std::move(pairs))
    {
    }

    std::vector<Token> tokens()
    {
        while (at_ < source_.size()) {
            const char c = source_[at_];
            if (c == '\n') {
                advanceTo(at_ + 1);
                lineStart_ = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else if (c == '#' && lineStart_) {
                skipDirective();
            } else {
                lineStart_ = false;
                readToken();
            }
        }
        return std::move(tokens_);
    }

private:
    char next(std::size_t offset = 1) const { return at_ + offset < source_.size() ? source_[at_ + offset] : '\0'; }

    bool isPair() const
    {
        return std::any_of(pairs_.begin(), pairs_.end(),
                           [&](std::string_view pair) { return source_.compare(at_, 2, pair) == 0; });
    }

    void advanceTo(std::size_t end)
    {
        for (; at_ < end && at_ < source_.size(); ++at_) {
            if (source_[at_] == '\n') ++line_;
        }
    }

    void add(TokenKind kind, std::string text, int line) { tokens_.push_back({kind, std::move(text), line}); }

    /// A directive runs to the end of its line, continued lines too.
    void skipDirective()
    {
        std::size_t end = at_;
        while (end < source_.size() && source_[end] != '\n') {
            if (source_[end] == '\\' && end + 1 < source_.size() && source_[end + 1] == '\n') ++end;
            ++end;
        }
        advanceTo(end);
    }

    void readToken()
    {
        const char c = source_[at_];
        if (c == '/' && next() == '/') {
            const std::size_t end = source_.find('\n', at_);
            advanceTo(end == std::string::npos ? source_.size() : end);
        } else if (c == '/' && next() == '*') {
            const std::size_t end = source_.find("*/", at_ + 2);
            advanceTo(end == std::string::npos ? source_.size() : end + 2);
        } else if (isIdentifierStart(c)) {
            readWord();
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(next())))) {
            readNumber();
        } else if (c == '"' || c == '\'') {
            readQuoted(c);
        } else if (isPair()) {
            add(TokenKind::punctuation, source_.substr(at_, 2), line_);
            at_ += 2;
        } else {
            add(TokenKind::punctuation, std::string(1, c), line_);
            ++at_;
        }
    }

    void readWord()
    {
        std::size_t end = at_;
        while (end < source_.size() && isIdentifierChar(source_[end])) ++end;
        const std::string word = source_.substr(at_, end - at_);
        const char after = end < source_.size() ? source_[end] : '\0';
        if (after == '"' && (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
            // R"delimiter( ... )delimiter"
            const int line = line_;
            const std::size_t open = source_.find('(', end);
            const std::string delimiter = source_.substr(end + 1, open - end - 1);
            const std::size_t close = source_.find(")" + delimiter + "\"", open);
            advanceTo(close == std::string::npos ? source_.size() : close + delimiter.size() + 2);
            add(TokenKind::literal, "\"\"", line);
            return;
        }
        if ((after == '"' || after == '\'') && (word == "u8" || word == "u" || word == "U" || word == "L")) {
            at_ = end; // an encoding prefix: the literal follows
            return;
        }
        add(TokenKind::identifier, word, line_);
        at_ = end;
    }

    /// Digit separators (1'000) and exponents (1e+5) stay in the number.
    void readNumber()
    {
        std::size_t end = at_ + 1;
        while (end < source_.size()) {
            const char d = source_[end];
            const bool exponentSign = (d == '+' || d == '-') && std::strchr("eEpP", source_[end - 1]) != nullptr;
            if (!isIdentifierChar(d) && d != '.' && d != '\'' && !exponentSign) break;
            ++end;
        }
        add(TokenKind::literal, "0", line_);
        at_ = end;
    }

    void readQuoted(char quote)
    {
        const int line = line_;
        std::size_t end = at_ + 1;
        while (end < source_.size() && source_[end] != quote && source_[end] != '\n') {
            end += source_[end] == '\\' ? 2 : 1;
        }
        advanceTo(end + 1);
        add(TokenKind::literal, std::string(2, quote), line);
    }

    const std::string source_;
    const std::vector<std::string_view> pairs_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    std::vector<Token> tokens_;
};

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The .cpp and .h files below `folder`, sorted; none when it is no folder.
inline std::vector<fs::path> sourceFiles(const fs::path& folder)
{
    std::vector<fs::path> paths;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace guardrails
