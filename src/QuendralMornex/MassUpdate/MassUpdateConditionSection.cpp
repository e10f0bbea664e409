/*
 * Edits the condition of the mass update form and keeps what the sheet shows of it in step. A
 * setter changes the condition in the drafts state through updateCondition. When that state
 * announces a moved condition, refresh recomputes the validation message, the field rows and the
 * dropdown targets, then emits changed. A new availability goes straight to refresh. Most getters
 * read the form's state or the availability at the moment of the call, while the message and the
 * rows are those of the last refresh.
 */
#include "QuendralMornex/MassUpdate/MassUpdateConditionSection.h"

#include <algorithm>
#include <utility>

#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

namespace quendral {

namespace Section = MassUpdateConditionSectionRules;

int MassUpdateConditionFieldRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MassUpdateConditionFieldRowsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so it must be turned away before the cast to an unsigned index
    // below.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case FieldNameRole: return QString::fromStdString(row.definition.normalizedFieldName);
    case DisplayNameRole: return QString::fromStdString(row.definition.displayName);
    case IsRequiredRole: return row.definition.isRequired;
    case UsesDropdownRole: return Section::usesDropdown(row.definition);
    case ValueRole: return QString::fromStdString(row.value);
    case DropdownKeyRole: return QString::fromStdString(Section::fieldDropdownKey(row.definition));
    default: return {};
    }
}

QHash<int, QByteArray> MassUpdateConditionFieldRowsModel::roleNames() const
{
    return {{FieldNameRole, "fieldName"},   {DisplayNameRole, "displayName"},
            {IsRequiredRole, "isRequired"}, {UsesDropdownRole, "usesDropdown"},
            {ValueRole, "value"},           {DropdownKeyRole, "dropdownKey"}};
}

// Two lists with the same fields in the same order differ only in values, and then just those rows
// are announced. With fields A and B, a new value for B announces row 1 alone, while replacing B
// by C resets the whole model.
void MassUpdateConditionFieldRowsModel::update(std::vector<Row> rows)
{
    if (rows == rows_) return;
    bool sameFields = rows.size() == rows_.size();
    // The sizes are compared first, so rows_[index] stays in range, and the first differing
    // definition ends the loop.
    for (std::size_t index = 0; sameFields && index < rows.size(); ++index) {
        sameFields = rows[index].definition == rows_[index].definition;
    }
    if (!sameFields) {
        // Qt requires the rows to be replaced between these two calls, so that views drop their
        // old indexes first.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // A typed value keeps its row (and the field's focus).
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].value == rows_[index].value) continue;
        // Only the value is taken over, since the definitions were just found equal.
        rows_[index].value = std::move(rows[index].value);
        const QModelIndex changed = this->index(static_cast<int>(index));
        emit dataChanged(changed, changed, {ValueRole});
    }
}

// The refresh at the end runs with a default availability, so the rows, the message and the
// condition picker's target exist before the sheet sets the real one.
MassUpdateConditionSection::MassUpdateConditionSection(MainViewState& viewState, MassUpdateDropdowns& dropdowns,
                                                       QObject* parent)
    : QObject(parent), viewState_(viewState), dropdowns_(&dropdowns), dependencies_(dependencies())
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        // Other drafts state, such as a dropdown's search text, changes without touching the
        // condition; the comparison spares those changes a rebuild.
        if (previous.savedDraftMassUpdateForm.condition !=
            viewState_.draftsState().savedDraftMassUpdateForm.condition) {
            refresh();
        }
    });
    refresh();
}

MassUpdateConditionCoordinator::Dependencies MassUpdateConditionSection::dependencies()
{
    return MassUpdateConditionCoordinator::editorDependencies(
        DraftListingFieldRules::draftConditionFieldDependencies());
}

void MassUpdateConditionSection::setAvailability(MassUpdateConditionAvailability availability)
{
    availability_ = std::move(availability);
    refresh();
}

QString MassUpdateConditionSection::noticeReason() const
{
    return QString::fromStdString(Section::noticeReason(availability_));
}

QString MassUpdateConditionSection::currentConditionSummary() const
{
    return QString::fromStdString(availability_.currentConditionSummary.value_or(""));
}

QString MassUpdateConditionSection::conditionDropdownKey() const
{
    return QString::fromStdString(Section::conditionDropdownKey());
}

bool MassUpdateConditionSection::isEnabled() const
{
    return viewState_.draftsState().savedDraftMassUpdateForm.condition.isEnabled;
}

void MassUpdateConditionSection::setIsEnabled(bool isEnabled)
{
    updateCondition([&](SavedDraftMassUpdateConditionState& condition) { condition.isEnabled = isEnabled; });
}

QString MassUpdateConditionSection::condition() const
{
    return QString::fromStdString(viewState_.draftsState().savedDraftMassUpdateForm.condition.selectedCondition);
}

void MassUpdateConditionSection::setCondition(const QString& text)
{
    // The text goes through the section rules along with the availability instead of being stored
    // as typed, so what ends up in the form is for writeCondition to decide.
    updateCondition([&](SavedDraftMassUpdateConditionState& condition) {
        Section::writeCondition(condition, text.toStdString(), availability_, dependencies_);
    });
}

QString MassUpdateConditionSection::conditionSelectionText() const
{
    return QString::fromStdString(MassUpdateDropdownRules::selectionText(
        Section::conditionOptions(availability_),
        viewState_.draftsState().savedDraftMassUpdateForm.condition.selectedCondition));
}

// The name is looked up among the current rows, so a name that no row carries writes nothing.
void MassUpdateConditionSection::writeFieldValue(const QString& normalizedFieldName, const QString& text)
{
    const std::string name = normalizedFieldName.toStdString();
    for (const auto& row : fieldRows_.rows()) {
        if (row.definition.normalizedFieldName != name) continue;
        // A copy, because the write can lead to refresh, which may replace the rows this loop
        // walks over.
        const MassUpdateConditionFieldDefinition definition = row.definition;
        updateCondition([&](SavedDraftMassUpdateConditionState& condition) {
            Section::writeFieldValue(condition, definition, text.toStdString(), availability_, dependencies_);
        });
        // Going on with the loop after the write could read rows that have been replaced.
        return;
    }
}

void MassUpdateConditionSection::updateCondition(const std::function<void(SavedDraftMassUpdateConditionState&)>& change)
{
    viewState_.updateDraftsState([&](DraftsViewState& drafts) { change(drafts.savedDraftMassUpdateForm.condition); });
}

// Registers the condition picker and each field that uses a dropdown, then drops the keys left
// over from the previous call. It reads the rows, so they must be up to date first.
void MassUpdateConditionSection::registerDropdowns()
{
    if (!dropdowns_) return;
    // Reads the form when called, so a target registered earlier still reports the current value.
    const auto formCondition = [this]() -> const SavedDraftMassUpdateConditionState& {
        return viewState_.draftsState().savedDraftMassUpdateForm.condition;
    };
    // The picker writes through the condition binding; it has no clear request.
    dropdowns_->setTarget(
        Section::conditionDropdownKey(),
        {.options = Section::conditionOptions(availability_),
         .value = [formCondition] { return formCondition().selectedCondition; },
         .writeValue = [this](const std::string& value) { setCondition(QString::fromStdString(value)); },
         .setClearRequested = {}});
    std::vector<std::string> keys;
    for (const auto& row : fieldRows_.rows()) {
        if (!Section::usesDropdown(row.definition)) continue;
        const std::string key = Section::fieldDropdownKey(row.definition);
        // The callbacks below capture this copy of the name, as they may outlive the row it came
        // from.
        const std::string name = row.definition.normalizedFieldName;
        dropdowns_->setTarget(key, {.options = Section::fieldOptions(row.definition),
                                    .value =
                                        [formCondition, name] {
                                            const auto& values = formCondition().fieldValuesByNormalizedName;
                                            const auto value = values.find(name);
                                            // A field that has no entry yet reads as empty.
                                            return value == values.end() ? std::string() : value->second;
                                        },
                                    .writeValue =
                                        [this, name](const std::string& value) {
                                            writeFieldValue(QString::fromStdString(name),
                                                            QString::fromStdString(value));
                                        },
                                    .setClearRequested = {}});
        keys.push_back(key);
    }
    // If the last call registered keys a and b and this one b and c, only a is removed; b was
    // simply registered again above.
    for (const std::string& gone : fieldDropdownKeys_) {
        if (std::find(keys.begin(), keys.end(), gone) == keys.end()) dropdowns_->removeTarget(gone);
    }
    fieldDropdownKeys_ = std::move(keys);
}

// The order matters: registerDropdowns walks the rows, so they are updated before it, and changed
// comes last so that its listeners read the new message, rows and targets together.
void MassUpdateConditionSection::refresh()
{
    const SavedDraftMassUpdateConditionState& condition = viewState_.draftsState().savedDraftMassUpdateForm.condition;
    validationMessage_ = MassUpdateConditionCoordinator::validationMessage(availability_, condition, dependencies_);
    std::vector<MassUpdateConditionFieldRowsModel::Row> rows;
    for (auto& definition : Section::fieldDefinitions(condition, availability_, dependencies_)) {
        // The value is read before the next line moves the definition away.
        std::string value = Section::fieldValue(condition, definition);
        rows.push_back({std::move(definition), std::move(value)});
    }
    fieldRows_.update(std::move(rows));
    registerDropdowns();
    emit changed();
}

} // namespace quendral
