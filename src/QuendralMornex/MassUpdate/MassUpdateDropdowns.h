#pragma once
// The mass update sheet's searchable dropdowns: which one is open (one for
// the whole sheet), the search text typed into each, and what choosing in one
// does. Every dropdown is named by its key ("mass-update|" and a field key);
// its row registers what it lists and how its value is written.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral {

class MainViewState;
class SearchableOptionListModel;

class MassUpdateDropdowns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mass update sheet owns its dropdowns.")

    /// The key of the open dropdown; empty while every dropdown is closed.
    Q_PROPERTY(QString expandedKey READ expandedKey NOTIFY expandedKeyChanged)
    /// The open dropdown's listed options (value, label, isSelected).
    Q_PROPERTY(QAbstractListModel* options READ options CONSTANT)

public:
    /// What one dropdown lists and writes.
    struct Target {
        std::vector<SearchableSelectionOption> options;
        /// The row's value as stored.
        std::function<std::string()> value;
        /// The row's value binding: the row's sanitiser, cut and clear-request end apply.
        std::function<void(const std::string&)> writeValue;
        /// Set on rows that can clear their field on the drafts; unset elsewhere.
        std::function<void(bool)> setClearRequested;
    };

    /// `viewState` outlives the dropdowns.
    explicit MassUpdateDropdowns(MainViewState& viewState, QObject* parent = nullptr);
    ~MassUpdateDropdowns() override;

    /// Registers or replaces the dropdown `key`; the sheet and the condition
    /// section call it whenever a row's list or binding changes.
    void setTarget(const std::string& key, Target target);
    void removeTarget(const std::string& key);

    QString expandedKey() const;
    QAbstractListModel* options() const;

    Q_INVOKABLE bool isExpanded(const QString& key) const;
    /// The key's search text, even an empty one; `selectionText` while nothing was typed there.
    Q_INVOKABLE QString searchText(const QString& key, const QString& selectionText) const;
    /// Typing in the key's search field: only the search text changes.
    Q_INVOKABLE void setSearchText(const QString& key, const QString& text);
    /// The search starts from the trimmed selection text.
    Q_INVOKABLE void prepareSearch(const QString& key, const QString& selectionText);
    /// Closes the key's dropdown when it is open, else opens it (closing any other).
    Q_INVOKABLE void toggle(const QString& key);
    /// The search field began editing (seeds the search from the row's value
    /// and makes the key the open one) or ended it (closes the key's dropdown
    /// only while it is still the open one).
    Q_INVOKABLE void searchEditingChanged(const QString& key, bool isEditing);
    /// An option entry: the value written, a clear request ended, the label
    /// as search text, the dropdown closed when it is still the open one.
    Q_INVOKABLE void chooseOption(const QString& key, const QString& value, const QString& label);
    /// The clear entry: an empty value, a clear request, an empty search text, closed when open here.
    Q_INVOKABLE void chooseClear(const QString& key);
    /// Return in the search field: chooses the option the search text names
    /// among all the key's options; false, and nothing changes, when none.
    Q_INVOKABLE bool chooseSearchMatch(const QString& key);

signals:
    void expandedKeyChanged();
    /// A search text changed.
    void searchTextsChanged();

private:
    MainViewState& viewState_;
    std::map<std::string, Target> targets_;
    SearchableOptionListModel* options_ = nullptr;
};

} // namespace quendral
