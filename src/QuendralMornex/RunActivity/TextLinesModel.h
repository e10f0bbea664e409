#pragma once
// A text shown line by line, for previews of files of any length: the view
// makes items only for the lines on screen, and the lines are cut and
// converted on a worker, so showing a log of a hundred thousand lines costs
// the UI thread one swap.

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
    static std::string_view firstLines(std::string_view text, std::size_t count);

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{LineRole, "line"}}; }
    int count() const { return static_cast<int>(lines_.size()); }
    int longestLineLength() const { return longestLineLength_; }

    void setLines(Lines lines);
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
