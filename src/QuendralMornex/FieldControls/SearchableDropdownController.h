#pragma once
// The searchable option dropdown of the run setup form and the mass update
// sheet: a one-line field showing the current choice that, opened, becomes a
// search box over a short list of the options the query finds. The list is
// filtered on every keystroke from options read once (SearchableSelectionFilter);
// at most 60 rows are ever listed.
//
// The controller owns only the query and when the search box asks for the
// keyboard focus. Whether it is open, what is chosen and what a choice does
// belong to the caller: it asks through `toggleExpansionRequested` and
// `collapseRequested` and hands a choice over through `optionChosen`.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"

namespace quendral {

/// Options handed over from QML: maps of value and label, or plain texts that
/// are their own value and label; and back.
std::vector<SearchableSelectionOption> searchableOptionsFromVariants(const QVariantList& options);
QVariantList searchableOptionVariants(const std::vector<SearchableSelectionOption>& options);

/// The rows an open dropdown lists: each option's value and label, and
/// whether it is the current choice (check mark).
class SearchableOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { ValueRole = Qt::UserRole + 1, LabelRole, IsSelectedRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    struct Row {
        SearchableSelectionOption option;
        bool isSelected = false;

        friend bool operator==(const Row&, const Row&) = default;
    };
    /// Resets only when the rows differ.
    void reset(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

class SearchableDropdownController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The options in the caller's order: maps of value and label, or plain
    /// texts that are their own value and label.
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QString selectionLabel READ selectionLabel WRITE setSelectionLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedValue READ selectedValue WRITE setSelectedValue NOTIFY selectionChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(QString emptyOptionsMessage MEMBER emptyOptionsMessage_ NOTIFY messagesChanged)
    Q_PROPERTY(QString emptyMatchesMessage MEMBER emptyMatchesMessage_ NOTIFY messagesChanged)
    Q_PROPERTY(QString countLabel MEMBER countLabel_ NOTIFY messagesChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

    Q_PROPERTY(bool hasOptions READ hasOptions NOTIFY optionsChanged)
    /// Open with options: the field is a search box.
    Q_PROPERTY(bool showsSearchField READ showsSearchField NOTIFY listChanged)
    /// What the closed field shows: the choice's label, else the placeholder.
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY selectionChanged)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY selectionChanged)
    Q_PROPERTY(QAbstractListModel* filteredOptions READ filteredOptions CONSTANT)
    /// Open without rows: why the list is empty; "" otherwise.
    Q_PROPERTY(QString message READ message NOTIFY listChanged)
    /// "Showing 60 of 312 values." under a cut list; "" otherwise.
    Q_PROPERTY(QString countNote READ countNote NOTIFY listChanged)

public:
    explicit SearchableDropdownController(QObject* parent = nullptr);

    QVariantList options() const { return optionsList_; }
    void setOptions(const QVariantList& options);
    /// The same from C++, without the round trip through variants.
    void setOptionList(std::vector<SearchableSelectionOption> options);
    QString selectionLabel() const { return selectionLabel_; }
    void setSelectionLabel(const QString& label);
    QString selectedValue() const { return selectedValue_; }
    void setSelectedValue(const QString& value);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    bool isExpanded() const { return isExpanded_; }
    /// The caller's say. Opening or closing empties the query; opening asks
    /// for the focus when there are options, closing gives it up.
    void setExpanded(bool expanded);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    bool hasOptions() const { return prepared_.size() > 0; }
    bool showsSearchField() const { return isExpanded_ && hasOptions(); }
    QString fieldText() const { return selectionLabel_.isEmpty() ? placeholder_ : selectionLabel_; }
    bool showsPlaceholder() const { return selectionLabel_.isEmpty(); }
    QAbstractListModel* filteredOptions() { return &rows_; }
    const SearchableOptionListModel& rowList() const { return rows_; }
    QString message() const;
    QString countNote() const;

    /// The view came on screen; it may come on screen already open.
    Q_INVOKABLE void appeared();
    /// A tap on the field: opens a closed dropdown; an open one ignores it.
    Q_INVOKABLE void tapField();
    /// The chevron: opens or closes.
    Q_INVOKABLE void pressChevron();
    /// Return in the search box: picks the option the query names exactly, else nothing.
    Q_INVOKABLE void commitSelection();
    /// A row of the list.
    Q_INVOKABLE void choose(int row);
    /// Escape: closes an open list and says it took the key; a closed one leaves it to others.
    Q_INVOKABLE bool escape();
    /// The keyboard focus went to something outside the dropdown (Tab, a click into another field).
    Q_INVOKABLE void focusLeft();

signals:
    void optionsChanged();
    void selectionChanged();
    void placeholderChanged();
    void isExpandedChanged();
    void messagesChanged();
    void searchTextChanged();
    void listChanged();
    void toggleExpansionRequested();
    void collapseRequested();
    /// The chosen option's value.
    void optionChosen(const QString& value);
    /// The search box should take the focus once it exists (on the next turn of the loop).
    void searchFieldFocusRequested();
    /// The search box should give the focus up.
    void searchFieldFocusReleased();

private:
    void refreshRows();
    void pick(SearchableSelectionOption option);
    void requestFocusIfNeeded();

    QVariantList optionsList_;
    SearchableSelectionFilter::PreparedOptions prepared_;
    QString selectionLabel_;
    QString selectedValue_;
    QString placeholder_;
    bool isExpanded_ = false;
    QString emptyOptionsMessage_;
    QString emptyMatchesMessage_;
    QString countLabel_;
    QString searchText_;
    SearchableOptionListModel rows_;
};

} // namespace quendral
