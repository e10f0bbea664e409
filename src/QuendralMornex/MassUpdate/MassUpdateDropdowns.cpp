/*
 * Runs the searchable dropdowns of the mass update sheet, of which at most one is open at a time.
 * Owners register a target under a key, with its options and the callbacks that read and write the
 * value. The open key and the search texts live in the drafts state, not here. An option, clear or
 * search choice works on a copy of that state, writes the value through the target and then stores
 * the copy. Changes of the drafts state come back through its signal, which rebuilds the one list
 * of rows shared by all dropdowns.
 */
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"

#include "QuendralMornex/MainViewState/DraftListVisibility.h"

namespace quendral {

namespace DropdownRules = MassUpdateDropdownRules;

MassUpdateDropdowns::MassUpdateDropdowns(MainViewState& viewState, QObject* parent)
    : QObject(parent), viewState_(viewState)
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        const DraftsViewState& current = viewState_.draftsState();
        // Closing a dropdown leaves no current key, so the move itself has to trigger the rebuild
        // that empties the rows. While a list is open, every drafts change rebuilds them, because
        // the field's value may have moved too.
        const bool keyMoved = previous.expandedMassUpdateDropdownFieldKey != current.expandedMassUpdateDropdownFieldKey;
        const bool textsMoved = previous.massUpdateDropdownSearchTextByFieldKey !=
                                current.massUpdateDropdownSearchTextByFieldKey;
        // An open list follows its search, and its marks the field's value.
        if (current.expandedMassUpdateDropdownFieldKey || keyMoved) refreshRows();
        // Emitted after the rebuild, so listeners find rows that belong to the new key.
        if (keyMoved) emit expandedKeyChanged();
        if (textsMoved) emit searchTextsChanged();
    });
}

// Registering a key again replaces its options and callbacks, and the rows are rebuilt at once if
// that dropdown is open.
void MassUpdateDropdowns::setTarget(const std::string& key, Target target)
{
    auto& slot = targets_[key];
    // Keys and search forms are made once per list, not per keystroke.
    if (!(target.options == slot.prepared.options())) {
        slot.prepared = SearchableSelectionFilter::PreparedOptions(target.options);
    }
    // Moved last, because the comparison and the preparation above still read the target's
    // options.
    slot.target = std::move(target);
    if (isExpanded(key)) refreshRows();
}

void MassUpdateDropdowns::removeTarget(const std::string& key)
{
    // If the removed dropdown is open, the rebuild finds no target and empties the rows; the key
    // itself stays in the drafts state.
    if (targets_.erase(key) > 0 && isExpanded(key)) refreshRows();
}

QString MassUpdateDropdowns::expandedKey() const
{
    return QString::fromStdString(viewState_.draftsState().expandedMassUpdateDropdownFieldKey.value_or(""));
}

DropdownRules::DropdownState MassUpdateDropdowns::dropdownState() const
{
    const DraftsViewState& state = viewState_.draftsState();
    // A copy: changes made to it by the rules take effect only once store writes it back.
    return {.expandedFieldKey = state.expandedMassUpdateDropdownFieldKey,
            .searchTextByFieldKey = state.massUpdateDropdownSearchTextByFieldKey};
}

bool MassUpdateDropdowns::isExpanded(const std::string& key) const
{
    // When nothing is open the optional equals no key, not even an empty one.
    return viewState_.draftsState().expandedMassUpdateDropdownFieldKey == key;
}

std::string MassUpdateDropdowns::searchText(const std::string& key, const std::string& selectionText) const
{
    return massUpdateDropdownSearchText(viewState_.draftsState(), key, selectionText);
}

QString MassUpdateDropdowns::searchText(const QString& key, const QString& selectionText) const
{
    return QString::fromStdString(searchText(key.toStdString(), selectionText.toStdString()));
}

void MassUpdateDropdowns::setSearchText(const QString& key, const QString& text)
{
    setMassUpdateDropdownSearchText(viewState_, key.toStdString(), text.toStdString());
}

void MassUpdateDropdowns::store(DropdownRules::DropdownState state)
{
    // Both fields go into a single update, so the open key and the search texts change together.
    viewState_.updateDraftsState([&](DraftsViewState& drafts) {
        drafts.expandedMassUpdateDropdownFieldKey = std::move(state.expandedFieldKey);
        drafts.massUpdateDropdownSearchTextByFieldKey = std::move(state.searchTextByFieldKey);
    });
}

void MassUpdateDropdowns::prepareSearch(const QString& key, const QString& selectionText)
{
    update([&](auto& state) { DropdownRules::prepareSearch(state, key.toStdString(), selectionText.toStdString()); });
}

void MassUpdateDropdowns::toggle(const QString& key)
{
    update([&](auto& state) { DropdownRules::toggle(state, key.toStdString()); });
}

void MassUpdateDropdowns::tapBox(const QString& key, const QString& seedText, bool mayOpen)
{
    update([&](auto& state) { DropdownRules::tapBox(state, key.toStdString(), seedText.toStdString(), mayOpen); });
}

void MassUpdateDropdowns::pressChevron(const QString& key, const QString& seedText)
{
    update([&](auto& state) { DropdownRules::pressChevron(state, key.toStdString(), seedText.toStdString()); });
}

void MassUpdateDropdowns::searchEditingChanged(const QString& key, bool isEditing)
{
    const std::string fieldKey = key.toStdString();
    const auto slot = targets_.find(fieldKey);
    // Read before the update; a key without a target, or a target without a reader, counts as an
    // empty value.
    const std::string value = slot != targets_.end() && slot->second.target.value ? slot->second.target.value() : "";
    update([&](auto& state) { DropdownRules::searchEditingChanged(state, fieldKey, isEditing, value); });
}

// The state was worked out before the value is written and is stored after it, so it overrides
// whatever the write did to the open key or the search texts. Without a target the value is
// dropped, but the state is still stored.
void MassUpdateDropdowns::apply(const std::string& key, const DropdownRules::ValueWrite& write,
                                DropdownRules::DropdownState state)
{
    // The value first, through the field's binding; then its clear request;
    // then the search text and the open dropdown.
    if (const auto slot = targets_.find(key); slot != targets_.end()) {
        // Copies: a write may register the field again (or drop it) meanwhile.
        const auto writeValue = slot->second.target.writeValue;
        // The slot must not be used once writeValue has run: a condition write, for instance, can
        // refresh the condition section, which registers this same key again.
        const auto setClearRequested = slot->second.target.setClearRequested;
        if (writeValue) writeValue(write.value);
        if (setClearRequested) setClearRequested(write.clearSelectionRequested);
    }
    store(std::move(state));
}

void MassUpdateDropdowns::chooseOption(const QString& key, const QString& value, const QString& label)
{
    const std::string fieldKey = key.toStdString();
    auto state = dropdownState();
    // The rule changes the local state and returns the value still to be written; apply carries
    // out both.
    const auto write = DropdownRules::chooseOption(state, fieldKey, {value.toStdString(), label.toStdString()});
    apply(fieldKey, write, std::move(state));
}

void MassUpdateDropdowns::chooseClear(const QString& key)
{
    const std::string fieldKey = key.toStdString();
    auto state = dropdownState();
    const auto write = DropdownRules::chooseClear(state, fieldKey);
    apply(fieldKey, write, std::move(state));
}

// Answers whether the search text was turned into a choice. On false nothing is stored, since the
// rule only worked on the local state.
bool MassUpdateDropdowns::chooseSearchMatch(const QString& key)
{
    const std::string fieldKey = key.toStdString();
    const auto slot = targets_.find(fieldKey);
    if (slot == targets_.end()) return false;
    const Target& target = slot->second.target;
    const std::string selection = DropdownRules::selectionText(target.options,
                                                               target.value ? target.value() : std::string());
    auto state = dropdownState();
    const auto write = DropdownRules::commitSearch(state, fieldKey, target.options, selection);
    if (!write) return false;
    apply(fieldKey, *write, std::move(state));
    return true;
}

// Builds the rows from the open dropdown's options that match its search, each marked if it is the
// current selection.
void MassUpdateDropdowns::refreshRows()
{
    std::vector<SearchableOptionListModel::Row> rows;
    const auto& key = viewState_.draftsState().expandedMassUpdateDropdownFieldKey;
    const auto slot = key ? targets_.find(*key) : targets_.end();
    if (slot != targets_.end()) {
        const PreparedTarget& open = slot->second;
        const std::string value = open.target.value ? open.target.value() : std::string();
        const std::string selection = DropdownRules::selectionText(open.prepared.options(), value);
        const std::string query = searchText(*key, selection);
        // The filter answers positions in the prepared options, so an index of 2 stands for the
        // third option, whatever row it lands on.
        for (const std::size_t index : SearchableSelectionFilter::filteredOptionIndices(
                 open.prepared, query, SearchableSelectionFilter::noRowLimit)) {
            const SearchableSelectionOption& option = open.prepared.options()[index];
            rows.push_back({option, SearchableSelectionFilter::matchesSelection(option, value, selection)});
        }
    }
    // Also reached with no rows, when nothing is open or the open key has no target, so that an
    // earlier list does not linger.
    rows_.reset(std::move(rows));
}

} // namespace quendral
