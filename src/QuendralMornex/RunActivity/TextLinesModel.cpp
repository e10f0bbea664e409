#include "QuendralMornex/RunActivity/TextLinesModel.h"

#include <algorithm>

namespace quendral {

TextLinesModel::Lines TextLinesModel::splitLines(std::string_view text)
{
    Lines result;
    result.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
        QString line = QString::fromUtf8(text.data() + start, static_cast<qsizetype>(lineEnd - start));
        result.longestLineLength = std::max(result.longestLineLength, static_cast<int>(line.size()));
        result.lines.push_back(std::move(line));
        start = end + 1;
    }
    return result;
}

std::string_view TextLinesModel::firstLines(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) {
        const std::size_t lineFeed = text.find('\n', end);
        if (lineFeed == std::string_view::npos) return text;
        end = lineFeed + 1;
    }
    return text.substr(0, end);
}

int TextLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TextLinesModel::data(const QModelIndex& index, int role) const
{
    if (role != LineRole || !index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return lines_[static_cast<std::size_t>(index.row())];
}

void TextLinesModel::setLines(Lines lines)
{
    const int previousCount = count();
    const int previousLongest = longestLineLength_;
    beginResetModel();
    lines_.swap(lines.lines);
    longestLineLength_ = lines.longestLineLength;
    endResetModel();
    if (count() != previousCount || longestLineLength_ != previousLongest) emit countChanged();
    // The old lines go here, after the view has let go of them.
}

QString TextLinesModel::text() const
{
    QString joined;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (index > 0) joined += QLatin1Char('\n');
        joined += lines_[index];
    }
    return joined;
}

} // namespace quendral
