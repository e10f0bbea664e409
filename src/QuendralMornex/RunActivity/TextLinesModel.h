#pragma once
// A text shown line by line, for previews of files of any length: the view
// makes items only for the lines on screen, and the lines are cut and
// converted on a worker and handed over in batches, so no step of the UI
// thread grows with the length of the file.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace quendral {

class TextLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A preview owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The widest line's length in characters, for the view's content width.
    Q_PROPERTY(int longestLineLength READ longestLineLength NOTIFY countChanged)

public:
    enum Role { LineRole = Qt::UserRole + 1 };

    /// The lines of a text cut at line feeds (a carriage return before one
    /// goes with it); a final line feed ends the last line and adds none.
    struct Lines {
        std::vector<QString> lines;
        int longestLineLength = 0;
    };
    /// Safe on any thread.
    static Lines splitLines(std::string_view text);
    /// The start of `text` up to and with the line feed that ends its
    /// `count`th line; the whole text when it has no more lines than that.
    /// Longer than `maxBytes`, it is cut there, at the last code point
    /// boundary of UTF-8 text (a line may then be cut in two).
    static std::string_view firstLines(std::string_view text, std::size_t count,
                                       std::size_t maxBytes = std::string_view::npos);

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{LineRole, "line"}}; }
    int count() const { return static_cast<int>(lines_.size()); }
    int longestLineLength() const { return longestLineLength_; }

    void setLines(Lines lines);
    /// The lines from `row` on make way for `lines` (the last shown line may
    /// have been a piece of a longer one); costs as many steps as `lines` has.
    void replaceLinesFrom(int row, Lines lines);
    /// Room for `count` lines, so that batches appended later never move the earlier ones.
    void reserveLines(std::size_t count) { lines_.reserve(count); }
    void setText(std::string_view text) { setLines(splitLines(text)); }
    /// The lines joined with line feeds again.
    Q_INVOKABLE QString text() const;

signals:
    void countChanged();

private:
    std::vector<QString> lines_;
    int longestLineLength_ = 0;
};

} // namespace quendral
