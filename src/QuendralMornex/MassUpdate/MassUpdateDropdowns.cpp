#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/FieldEditors/SearchableDropdownController.h"
#include "QuendralMornex/MainViewState/DraftListVisibility.h"
#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral {

MassUpdateDropdowns::MassUpdateDropdowns(MainViewState& viewState, QObject* parent)
    : QObject(parent), viewState_(viewState), options_(new SearchableOptionListModel(this))
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        const DraftsViewState& now = viewState_.draftsState();
        if (previous.expandedMassUpdateDropdownFieldKey != now.expandedMassUpdateDropdownFieldKey) {
            emit expandedKeyChanged();
        }
        if (previous.massUpdateDropdownSearchTextByFieldKey != now.massUpdateDropdownSearchTextByFieldKey) {
            emit searchTextsChanged();
        }
    });
}

MassUpdateDropdowns::~MassUpdateDropdowns() = default;

void MassUpdateDropdowns::setTarget(const std::string& key, Target target) { targets_[key] = std::move(target); }

void MassUpdateDropdowns::removeTarget(const std::string& key) { targets_.erase(key); }

QString MassUpdateDropdowns::expandedKey() const
{
    return QString::fromStdString(viewState_.draftsState().expandedMassUpdateDropdownFieldKey.value_or(""));
}

QAbstractListModel* MassUpdateDropdowns::options() const { return options_; }

bool MassUpdateDropdowns::isExpanded(const QString& key) const
{
    return viewState_.draftsState().expandedMassUpdateDropdownFieldKey == key.toStdString();
}

QString MassUpdateDropdowns::searchText(const QString& key, const QString& selectionText) const
{
    return QString::fromStdString(
        massUpdateDropdownSearchText(viewState_.draftsState(), key.toStdString(), selectionText.toStdString()));
}

void MassUpdateDropdowns::setSearchText(const QString& key, const QString& text)
{
    setMassUpdateDropdownSearchText(viewState_, key.toStdString(), text.toStdString());
}

void MassUpdateDropdowns::prepareSearch(const QString& key, const QString& selectionText)
{
    setMassUpdateDropdownSearchText(viewState_, key.toStdString(), text::trimmed(selectionText.toStdString()));
}

void MassUpdateDropdowns::toggle(const QString& key)
{
    const std::string dropdownKey = key.toStdString();
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (state.expandedMassUpdateDropdownFieldKey == dropdownKey) {
            state.expandedMassUpdateDropdownFieldKey.reset();
        } else {
            state.expandedMassUpdateDropdownFieldKey = dropdownKey;
        }
    });
}

void MassUpdateDropdowns::searchEditingChanged(const QString& key, bool isEditing)
{
    const std::string dropdownKey = key.toStdString();
    if (isEditing) {
        const auto target = targets_.find(dropdownKey);
        const std::string value = target != targets_.end() && target->second.value ? target->second.value() : "";
        setMassUpdateDropdownSearchText(viewState_, dropdownKey, text::trimmed(value));
        viewState_.updateDraftsState(
            [&](DraftsViewState& state) { state.expandedMassUpdateDropdownFieldKey = dropdownKey; });
        return;
    }
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (state.expandedMassUpdateDropdownFieldKey == dropdownKey) state.expandedMassUpdateDropdownFieldKey.reset();
    });
}

// The choices are filled in with the value dropdown.
void MassUpdateDropdowns::chooseOption(const QString&, const QString&, const QString&) {}

void MassUpdateDropdowns::chooseClear(const QString&) {}

bool MassUpdateDropdowns::chooseSearchMatch(const QString&) { return false; }

} // namespace quendral
