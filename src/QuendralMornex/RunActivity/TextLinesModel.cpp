#include "QuendralMornex/RunActivity/TextLinesModel.h"

#include <algorithm>
#include <iterator>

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

std::string_view TextLinesModel::firstLines(std::string_view text, std::size_t count, std::size_t maxBytes)
{
    std::size_t end = 0;
    for (std::size_t line = 0; line < count && end < text.size(); ++line) {
        const std::size_t lineFeed = text.find('\n', end);
        end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
    }
    if (end <= maxBytes) return text.substr(0, end);
    // Never inside a character: continuation bytes (10xxxxxx) go with the
    // character they continue, which is at most four bytes long.
    std::size_t cut = maxBytes;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
    return text.substr(0, cut);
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

void TextLinesModel::replaceLinesFrom(int row, Lines lines)
{
    row = std::clamp(row, 0, count());
    const int previousCount = count();
    const int previousLongest = longestLineLength_;
    if (row < count()) {
        beginRemoveRows({}, row, count() - 1);
        lines_.erase(lines_.begin() + row, lines_.end());
        endRemoveRows();
    }
    if (!lines.lines.empty()) {
        beginInsertRows({}, row, row + static_cast<int>(lines.lines.size()) - 1);
        lines_.insert(lines_.end(), std::make_move_iterator(lines.lines.begin()),
                      std::make_move_iterator(lines.lines.end()));
        endInsertRows();
    }
    longestLineLength_ = std::max(longestLineLength_, lines.longestLineLength);
    if (count() != previousCount || longestLineLength_ != previousLongest) emit countChanged();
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
