/*
 * Keeps the sheet's rows as two parallel vectors, the fixed descriptors and the values worked out
 * from the form and the option lists, and serves both to QML by role. update() is where both
 * change: it first settles which rows exist, then works out each row's values again and announces
 * those that differ. data() reads what update() stored, so a change of the form or the lists shows
 * after the next update() and not before. Entry i of one vector belongs to entry i of the other,
 * and each step that inserts or erases must treat both alike.
 */
#include "QuendralMornex/MassUpdate/MassUpdateRowsModel.h"

#include <QVariantMap>

#include <algorithm>

namespace quendral {

namespace {

QString rowText(const std::string& text) { return QString::fromStdString(text); }

// An index past the row's parts gives an empty text. A best offer row has two parts, so asking it
// for index 2 is answered with "" and reads nothing beyond the vector.
QString numberText(const MassUpdateRowsModel::Values& values, std::size_t index)
{
    return index < values.parts.size() ? rowText(values.parts[index]) : QString();
}

} // namespace

int MassUpdateRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an item has no children, so a valid parent must answer 0, or a view would take
    // each row for a branch holding the whole list again.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MassUpdateRowsModel::data(const QModelIndex& index, int role) const
{
    // One check covers both vectors, since update() keeps them at the same length.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const MassUpdateRowDescriptor& row = rows_[static_cast<std::size_t>(index.row())];
    const Values& values = values_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KindRole: return static_cast<int>(row.kind);
    case FieldRole: return static_cast<int>(row.field);
    case TitleRole: return rowText(row.title);
    case PlaceholderRole: return rowText(row.placeholder);
    case ChoiceOnlyRole: return row.choiceOnly;
    // Derived from the title by the same function the sheet uses to register its dropdown targets;
    // the two must stay the same, or the QML dropdown would ask for a key nobody registered.
    case DropdownKeyRole: return rowText(MassUpdateFieldList::dropdownKey(row.title));
    case AllowChoiceOnlyWhenNoSuggestionsRole: return row.allowChoiceOnlyWhenNoSuggestions;
    case ClearSelectionLabelRole: return rowText(row.choiceOnlyClearSelectionLabel);
    case ClearSelectionDisplayTextRole: return rowText(row.clearSelectionDisplayText);
    case SuggestionsRole: {
        // Only free text rows draw their list as a menu; the dropdown reads its own.
        QVariantList list;
        if (row.choiceOnly) return list;
        for (const MassUpdateSuggestion& suggestion : values.suggestions) {
            list.append(QVariantMap{{"value", rowText(suggestion.value)}, {"label", rowText(suggestion.label)}});
        }
        return list;
    }
    // Answered for choice-only rows too, although SuggestionsRole hands those an empty list.
    case HasSuggestionsRole: return !values.suggestions.empty();
    case IsEnabledRole: return values.isEnabled;
    case ValueRole: return rowText(values.value);
    case SelectionTextRole: return rowText(values.selectionText);
    case ClearRequestedRole: return values.clearRequested;
    case BoolValueRole: return values.boolValue;
    // The number roles share positions in `parts`, filled by values() in a fixed order for each
    // kind. Index 1 is the secondary weight of a measurement row, the width of a dimensions row
    // and the auto-accept amount of a best offer row. Reordering a list in values() therefore
    // changes what these roles answer.
    case PrimaryTextRole:
    case LengthTextRole:
    case MinimumOfferTextRole: return numberText(values, 0);
    case SecondaryTextRole:
    case WidthTextRole:
    case AutoAcceptTextRole: return numberText(values, 1);
    case HeightTextRole: return numberText(values, 2);
    case PrimaryLabelRole: return rowText(values.primaryLabel);
    case SecondaryLabelRole: return rowText(values.secondaryLabel);
    case UnitLabelRole: return rowText(values.unitLabel);
    case OffersActiveRole: return values.isEnabled && values.boolValue;
    case IsAmountRole: return row.sanitizer == MassUpdateSanitizer::money;
    default: return {};
    }
}

QHash<int, QByteArray> MassUpdateRowsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {FieldRole, "field"},
        {TitleRole, "title"},
        {PlaceholderRole, "placeholder"},
        {ChoiceOnlyRole, "choiceOnly"},
        {DropdownKeyRole, "dropdownKey"},
        {AllowChoiceOnlyWhenNoSuggestionsRole, "allowChoiceOnlyWhenNoSuggestions"},
        {ClearSelectionLabelRole, "clearSelectionLabel"},
        {ClearSelectionDisplayTextRole, "clearSelectionDisplayText"},
        {SuggestionsRole, "suggestions"},
        {HasSuggestionsRole, "hasSuggestions"},
        {IsEnabledRole, "isEnabled"},
        {ValueRole, "value"},
        {SelectionTextRole, "selectionText"},
        {ClearRequestedRole, "clearRequested"},
        {BoolValueRole, "boolValue"},
        {PrimaryTextRole, "primaryText"},
        {SecondaryTextRole, "secondaryText"},
        {LengthTextRole, "lengthText"},
        {WidthTextRole, "widthText"},
        {HeightTextRole, "heightText"},
        {MinimumOfferTextRole, "minimumOfferText"},
        {AutoAcceptTextRole, "autoAcceptText"},
        {PrimaryLabelRole, "primaryLabel"},
        {SecondaryLabelRole, "secondaryLabel"},
        {UnitLabelRole, "unitLabel"},
        {OffersActiveRole, "offersActive"},
        {IsAmountRole, "isAmount"},
    };
}

// Members that do not apply to the row's field or kind keep their defaults, so two results can be
// compared whole in update() to tell whether the row changed.
MassUpdateRowsModel::Values MassUpdateRowsModel::values(const MassUpdateRowDescriptor& row,
                                                        const SavedDraftMassUpdateForm& form,
                                                        const MassUpdateOptionLists& lists)
{
    using Part = MassUpdateFieldList::MassUpdateNumberPart;
    Values values;
    values.isEnabled = MassUpdateFieldList::isFieldEnabled(form, row.field);
    if (const auto* text = MassUpdateFieldList::textField(form, row.field)) {
        values.value = text->value;
        // A clear request counts only on a row that offers one, whatever the form holds.
        values.clearRequested = row.hasClearSelectionRequest && text->clearSelectionRequested;
        values.suggestions = lists.suggestions(row.suggestions);
        // Looks the value up in the suggestions set just above, so that assignment has to come
        // first.
        values.selectionText = MassUpdateOptionListRules::selectionText(values.suggestions, text->value);
    }
    if (const auto* flag = MassUpdateFieldList::booleanField(form, row.field)) values.boolValue = flag->value;
    // The order of the parts given here is the order data() reads them in.
    const auto partsOf = [&form](std::initializer_list<Part> parts) {
        std::vector<std::string> texts;
        for (const Part part : parts) texts.push_back(MassUpdateFieldList::numberPart(form, part));
        return texts;
    };
    switch (row.kind) {
    case MassUpdateRowKind::bestOffer: values.parts = partsOf({Part::minimumOffer, Part::autoAccept}); break;
    case MassUpdateRowKind::measurement:
        values.parts = partsOf({Part::primary, Part::secondary});
        values.primaryLabel = lists.weightPrimaryLabel;
        values.secondaryLabel = lists.weightSecondaryLabel;
        break;
    case MassUpdateRowKind::dimensions:
        values.parts = partsOf({Part::length, Part::width, Part::height});
        values.unitLabel = lists.dimensionLabel;
        break;
    default: break;
    }
    return values;
}

const MassUpdateRowDescriptor* MassUpdateRowsModel::row(MassUpdateField field) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [field](const MassUpdateRowDescriptor& row) { return row.field == field; });
    return found == rows_.end() ? nullptr : &*found;
}

void MassUpdateRowsModel::update(const std::vector<MassUpdateRowDescriptor>& rows, const SavedDraftMassUpdateForm& form,
                                 const MassUpdateOptionLists& lists)
{
    // Rows come and go in one block (a mode, free shipping, returns): keep the
    // common head and tail, replace what lies between.
    std::size_t head = 0;
    while (head < rows_.size() && head < rows.size() && rows_[head] == rows[head]) ++head;
    // With A B C D shown and A B X D wanted, head is 2 and tail is 1, so one row is removed and
    // one inserted at index 2.
    std::size_t tail = 0;
    // The tail may use only rows the head left over. Going from A A to A, head is 1 and no new row
    // remains, so tail stays 0 and one row is removed. Without the bound the single A would count
    // twice and `inserted` would wrap round below zero.
    while (tail < rows_.size() - head && tail < rows.size() - head &&
           rows_[rows_.size() - 1 - tail] == rows[rows.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t removed = rows_.size() - head - tail;
    const std::size_t inserted = rows.size() - head - tail;
    // Qt takes an inclusive last row, hence the -1, and wants the announcement before the data
    // changes. An empty range must not be announced, so the block is skipped when nothing goes.
    if (removed > 0) {
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(head + removed - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(head),
                    rows_.begin() + static_cast<std::ptrdiff_t>(head + removed));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(head),
                      values_.begin() + static_cast<std::ptrdiff_t>(head + removed));
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(head + inserted - 1));
        // After the removal only head and tail are left, so inserting at `index` places each new
        // row ahead of the tail, at the index it has in `rows`. The values go in before
        // endInsertRows(), because views may call data() from there on.
        for (std::size_t index = head; index < head + inserted; ++index) {
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), rows[index]);
            values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), values(rows[index], form, lists));
        }
        endInsertRows();
    }
    // Covers kept and new rows alike; a row just inserted had its values made from the same form
    // and lists, so it compares equal and is not announced again.
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        Values now = values(rows_[index], form, lists);
        if (now == values_[index]) continue;
        values_[index] = std::move(now);
        const QModelIndex changed = createIndex(static_cast<int>(index), 0);
        emit dataChanged(changed, changed);
    }
}

} // namespace quendral
