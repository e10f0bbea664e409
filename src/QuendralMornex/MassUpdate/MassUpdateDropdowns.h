#pragma once
// The searchable dropdowns of the mass update sheet, over the main view's
// state: the one open dropdown of the whole sheet, the search text each
// dropdown keeps under its key, and the list of the open one. Every listed
// field registers itself under its dropdown key (the sheet's choice-only text
// rows, the condition picker and the condition-driven fields) with its options
// and how its value is read and written, so the actions of any dropdown
// (choose an option, clear, Return on a search) write through the field's own
// binding. The rules of each action are MassUpdateDropdownRules.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "QuendralMornex/FieldControls/SearchableDropdownController.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

namespace quendral {

class MassUpdateDropdowns : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mass update sheet owns its dropdowns.")

    /// The key of the open dropdown; "" while all are closed.
    Q_PROPERTY(QString expandedKey READ expandedKey NOTIFY expandedKeyChanged)
    /// The open dropdown's options that its search finds, every one of them,
    /// with the current choice marked; empty while all are closed.
    Q_PROPERTY(QAbstractListModel* options READ options CONSTANT)

public:
    /// One listed field.
    struct Target {
        std::vector<SearchableSelectionOption> options;
        /// The field's value as stored.
        std::function<std::string()> value;
        /// Through the field's own binding (its sanitiser, its cut, the end of a clear request).
        std::function<void(const std::string&)> writeValue;
        /// Unset on fields that cannot ask for a clear.
        std::function<void(bool)> setClearRequested;
    };

    explicit MassUpdateDropdowns(MainViewState& viewState, QObject* parent = nullptr);

    /// Registers (or replaces) the field listed under `key`.
    void setTarget(const std::string& key, Target target);
    void removeTarget(const std::string& key);

    QString expandedKey() const;
    QAbstractListModel* options() { return &rows_; }
    const SearchableOptionListModel& optionRows() const { return rows_; }
    MassUpdateDropdownRules::DropdownState dropdownState() const;
    bool isExpanded(const std::string& key) const;
    /// The key's search text; the selection text while the key has none.
    std::string searchText(const std::string& key, const std::string& selectionText) const;

    /// Runs `change(DropdownState&)` on the sheet's dropdown state and keeps
    /// the result in the main view's state in one step; returns what `change` returns.
    template <class Change>
    auto update(Change&& change)
    {
        MassUpdateDropdownRules::DropdownState state = dropdownState();
        if constexpr (std::is_void_v<decltype(change(state))>) {
            std::forward<Change>(change)(state);
            store(std::move(state));
        } else {
            auto result = std::forward<Change>(change)(state);
            store(std::move(state));
            return result;
        }
    }

    Q_INVOKABLE bool isExpanded(const QString& key) const { return isExpanded(key.toStdString()); }
    Q_INVOKABLE QString searchText(const QString& key, const QString& selectionText) const;
    /// Typing into a dropdown's search field: kept as typed, even empty.
    Q_INVOKABLE void setSearchText(const QString& key, const QString& text);
    Q_INVOKABLE void prepareSearch(const QString& key, const QString& selectionText);
    Q_INVOKABLE void toggle(const QString& key);
    /// A tap on the field box: opens a closed dropdown (seeded) when it may open.
    Q_INVOKABLE void tapBox(const QString& key, const QString& seedText, bool mayOpen);
    /// The chevron: opens a closed dropdown (seeded), closes an open one.
    Q_INVOKABLE void pressChevron(const QString& key, const QString& seedText);
    /// The search field starts (true) or stops (false) editing.
    Q_INVOKABLE void searchEditingChanged(const QString& key, bool isEditing);

    /// A listed option: its value, no clear request, its label as the search; closes if open here.
    Q_INVOKABLE void chooseOption(const QString& key, const QString& value, const QString& label);
    /// The clear entry: an empty value, a clear request, an empty search; closes if open here.
    Q_INVOKABLE void chooseClear(const QString& key);
    /// Return: the option the search names among all options, chosen as above; false when none.
    Q_INVOKABLE bool chooseSearchMatch(const QString& key);

signals:
    void expandedKeyChanged();
    void searchTextsChanged();

private:
    void store(MassUpdateDropdownRules::DropdownState state);
    /// Writes the value, then the clear request, then keeps `state`.
    void apply(const std::string& key, const MassUpdateDropdownRules::ValueWrite& write,
               MassUpdateDropdownRules::DropdownState state);
    void refreshRows();

    struct PreparedTarget {
        Target target;
        SearchableSelectionFilter::PreparedOptions prepared;
    };

    MainViewState& viewState_;
    std::map<std::string, PreparedTarget> targets_;
    SearchableOptionListModel rows_;
};

} // namespace quendral
