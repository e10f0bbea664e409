#pragma once
// The rows of the mass update sheet's "Fields" section, one per shown row,
// each with its fixed arguments and its current values from the form. A
// change of shown rows inserts and removes only the rows concerned; a change
// of values updates only the rows whose values changed.

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "QuendralWorkflowCore/MassUpdate/MassUpdateFieldList.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateOptionLists.h"

namespace quendral {

class MassUpdateRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mass update sheet owns its rows.")

public:
    /// MassUpdateRowKind, case for case.
    enum Kind { TextRow, ConditionSectionRow, BestOfferRow, BooleanRow, MeasurementRow, DimensionsRow, ModeNoticeRow };
    Q_ENUM(Kind)
    /// MassUpdateNumberPart, case for case.
    enum NumberPart { Primary, Secondary, Length, Width, Height, MinimumOffer, AutoAccept };
    Q_ENUM(NumberPart)

    enum Role {
        KindRole = Qt::UserRole + 1,
        /// MassUpdateField as a number: what the sheet's writers take.
        FieldRole,
        TitleRole,
        PlaceholderRole,
        ChoiceOnlyRole,
        DropdownKeyRole,
        AllowChoiceOnlyWhenNoSuggestionsRole,
        ClearSelectionLabelRole,
        ClearSelectionDisplayTextRole,
        /// A free text row's menu: [{value, label}].
        SuggestionsRole,
        HasSuggestionsRole,
        IsEnabledRole,
        ValueRole,
        SelectionTextRole,
        ClearRequestedRole,
        BoolValueRole,
        PrimaryTextRole,
        SecondaryTextRole,
        LengthTextRole,
        WidthTextRole,
        HeightTextRole,
        MinimumOfferTextRole,
        AutoAcceptTextRole,
        PrimaryLabelRole,
        SecondaryLabelRole,
        UnitLabelRole,
        /// The best offer amounts take input: the row on with offers allowed.
        OffersActiveRole,
        /// The amount rows read a seller's amount (price, shipping cost).
        IsAmountRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The rows and values for `form`; only what differs is announced.
    void update(const std::vector<MassUpdateRowDescriptor>& rows, const SavedDraftMassUpdateForm& form,
                const MassUpdateOptionLists& lists);

    const std::vector<MassUpdateRowDescriptor>& rows() const { return rows_; }
    /// The shown row of `field`; nothing when it is hidden.
    const MassUpdateRowDescriptor* row(MassUpdateField field) const;

    /// What a row shows from the form and the lists.
    struct Values {
        bool isEnabled = false;
        std::string value;
        std::string selectionText;
        bool clearRequested = false;
        bool boolValue = false;
        std::vector<std::string> parts;
        std::vector<MassUpdateSuggestion> suggestions;
        std::string primaryLabel;
        std::string secondaryLabel;
        std::string unitLabel;

        friend bool operator==(const Values&, const Values&) = default;
    };
    static Values values(const MassUpdateRowDescriptor& row, const SavedDraftMassUpdateForm& form,
                         const MassUpdateOptionLists& lists);

private:
    std::vector<MassUpdateRowDescriptor> rows_;
    std::vector<Values> values_;
};

} // namespace quendral
