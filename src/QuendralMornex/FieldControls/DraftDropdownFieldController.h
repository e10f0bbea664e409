#pragma once
// The searchable value dropdown of one editor field: what it lists for the
// query, and what opening, Return, picking a row, "Clear selection", "Clear"
// and the text field's focus do. Whether it is open belongs to its owner (one
// dropdown of the window is open); the controller asks through its signals.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/DraftEditorSuggestionCoordinator.h"

namespace quendral {

/// The options an open dropdown lists, the current value's row marked.
class DraftDropdownOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { TitleRole = Qt::UserRole + 1, IsSelectedRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(std::vector<std::string> options, const std::string& value);
    const std::vector<std::string>& options() const { return options_; }

private:
    std::vector<std::string> options_;
    std::vector<bool> selected_;
};

class DraftDropdownFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(
        QStringList rawAllowedValues READ rawAllowedValues WRITE setRawAllowedValues NOTIFY rawAllowedValuesChanged)
    Q_PROPERTY(bool allowsCustomValue READ allowsCustomValue WRITE setAllowsCustomValue NOTIFY allowsCustomValueChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY textChanged)
    Q_PROPERTY(bool showsSearchField READ showsSearchField NOTIFY listChanged)
    Q_PROPERTY(QAbstractListModel* options READ options CONSTANT)
    Q_PROPERTY(bool showsClearSelection READ showsClearSelection NOTIFY listChanged)
    Q_PROPERTY(QString message READ message NOTIFY listChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY listChanged)

public:
    static constexpr int displayLimit = 50;

    explicit DraftDropdownFieldController(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QStringList rawAllowedValues() const { return rawAllowedValues_; }
    void setRawAllowedValues(const QStringList& values);
    bool allowsCustomValue() const { return allowsCustomValue_; }
    void setAllowsCustomValue(bool allows);
    bool isExpanded() const { return isExpanded_; }
    /// The owner's say; each change seeds or empties the query.
    void setExpanded(bool expanded);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    bool hasValue() const;
    /// Choice-only, open, with allowed values: the query is typed in a search field.
    bool showsSearchField() const;
    QAbstractListModel* options() { return &options_; }
    DraftDropdownOptionListModel& optionList() { return options_; }
    bool showsClearSelection() const;
    /// The line shown instead of rows; empty while rows are listed.
    QString message() const;
    /// Shown under the rows while more values match than the list shows.
    QString footer() const;

    /// Seeds the query and asks for the focus when open, empties both when
    /// closed; runs on every change of isExpanded, and once when the control
    /// comes on screen (it may come on screen already open).
    Q_INVOKABLE void handleExpansionChange();
    /// A tap on the box that no control inside took.
    Q_INVOKABLE void openDropdown();
    /// The chevron.
    Q_INVOKABLE void toggleExpansion();
    /// Return in the search field.
    Q_INVOKABLE void commitSelection();
    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void clearSelection();
    /// The "Clear" button.
    Q_INVOKABLE void clear();
    /// Custom mode: the text field took (true) or lost (false) the focus.
    Q_INVOKABLE void editingChanged(bool editing);
    /// Custom mode: the seller typed; the text is the value and the query.
    Q_INVOKABLE void edit(const QString& text);
    /// Escape: closes an open list, keeping the value as it stands, and says
    /// it took the key; a closed one leaves it to others.
    Q_INVOKABLE bool escape();
    /// The keyboard focus went to something outside the dropdown (Tab, a click into another field).
    Q_INVOKABLE void focusLeft();

signals:
    void textChanged();
    void rawAllowedValuesChanged();
    void allowsCustomValueChanged();
    void isExpandedChanged();
    void searchTextChanged();
    void listChanged();
    /// The value changed through the control; the owner stores it.
    void valueEdited(const QString& text);
    void markInteraction();
    void expansionToggleRequested();
    void collapseRequested();
    /// The search field should take the focus once it exists (on the next turn of the loop).
    void searchFieldFocusRequested();

private:
    void setValue(const QString& text);
    void refreshOptions();

    QString text_;
    QStringList rawAllowedValues_;
    DraftEditorSuggestionCoordinator::PreparedOptions prepared_;
    bool allowsCustomValue_ = false;
    bool isExpanded_ = false;
    QString searchText_;
    bool isCut_ = false;
    DraftDropdownOptionListModel options_;
};

} // namespace quendral
