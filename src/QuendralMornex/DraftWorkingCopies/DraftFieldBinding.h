#pragma once
// One control of a draft editor bound to one field of a draft's working copy:
// a QML element given the working copies, the draft's id, the kind of field
// and its key, which shows `value` and takes edits through `setValue`. It
// holds nothing of its own: every read goes to the working copy, every write
// reads it again, changes only this field (through DraftFields' rules) and
// hands the whole value back to the working copies, which queue the autosave.
// No control writes a snapshot or the store itself.
//
// A write costs one working-copy read and one write of that draft, whatever
// the number of drafts; the value is re-read only when the working copies
// announce a change of this binding's draft.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/LegacyShippingServiceChoices.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

class DraftFieldBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The store: category fields for the condition, cached policies for a policy field.
    Q_PROPERTY(quendral::AppStore* store READ store WRITE setStore NOTIFY bindingChanged)
    Q_PROPERTY(
        quendral::DraftWorkingCopies* workingCopies READ workingCopies WRITE setWorkingCopies NOTIFY bindingChanged)
    /// The legacy shipping service and rate type pickers' options.
    Q_PROPERTY(quendral::LegacyShippingServiceChoices* shippingOptions READ shippingOptions WRITE setShippingOptions
                   NOTIFY bindingChanged)
    /// A saved draft's id, or a post-run row's.
    Q_PROPERTY(QString draftID READ draftID WRITE setDraftID NOTIFY bindingChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY bindingChanged)
    /// The item specific's name, the reserved publish key, the snapshot field
    /// ("title", "sku", "listPrice", "conditionDescription", "description"),
    /// the dimension key, the location list ("shipToLocations",
    /// "excludeShipToLocations") or the service field ("serviceCode", "cost",
    /// "additionalCost", "packageType").
    Q_PROPERTY(QString fieldKey READ fieldKey WRITE setFieldKey NOTIFY bindingChanged)
    /// Text for the text kinds, a Boolean for the yes/no kinds.
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    /// A package box's caption: the unit its value is in ("lbs.", "g.",
    /// "cm."); empty for every other kind.
    Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY valueChanged)
    /// A package weight or dimension box: the value is the stored number as
    /// it stands, which the publish refuses; false for every other kind.
    Q_PROPERTY(bool isRefused READ isRefused NOTIFY valueChanged)
    /// What the upload says of the package part the box belongs to (its
    /// weight, or its three dimensions together) while a box of that part is
    /// refused; empty otherwise and for every other kind.
    Q_PROPERTY(QString refusal READ refusal NOTIFY valueChanged)

    /// A postal code's limit (0 or less: Trading's). Snapshot text is stored
    /// as typed: its box refuses growth past a limit, never the binding.
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY bindingChanged)
    /// Shown while nothing is stored ("true"/"false" for a yes/no field; the
    /// default policy id for a policy).
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue NOTIFY bindingChanged)
    /// An option field's values and, index for index, their labels.
    Q_PROPERTY(QStringList allowedValues READ allowedValues WRITE setAllowedValues NOTIFY bindingChanged)
    Q_PROPERTY(QStringList allowedLabels READ allowedLabels WRITE setAllowedLabels NOTIFY bindingChanged)
    /// Only an allowed value (or a known policy) is stored.
    Q_PROPERTY(bool requiresKnownValue READ requiresKnownValue WRITE setRequiresKnownValue NOTIFY bindingChanged)
    /// The marketplace of the package units and of the shipping services.
    Q_PROPERTY(QString marketplaceID READ marketplaceID WRITE setMarketplaceID NOTIFY bindingChanged)
    Q_PROPERTY(InputFilter inputFilter READ inputFilter WRITE setInputFilter NOTIFY bindingChanged)
    /// The decimal filter's fraction digits; below 0: whole numbers.
    Q_PROPERTY(int maxFractionDigits READ maxFractionDigits WRITE setMaxFractionDigits NOTIFY bindingChanged)
    /// A legacy shipping service row's list and position.
    Q_PROPERTY(bool international READ international WRITE setInternational NOTIFY bindingChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY bindingChanged)

public:
    enum class Kind {
        SnapshotText,
        ItemSpecific,
        Identifier,
        Condition,
        PublishField,
        YesNoField,
        OptionField,
        PolicyField,
        PackageWeightPrimary,
        PackageWeightSecondary,
        PackageDimension,
        InternationalShipping,
        LegacyLocations,
        LegacyRateType,
        LegacyServiceText,
        LegacyServiceSelection,
        LegacyServiceFreeShipping,
        LegacyServiceLocations,
    };
    Q_ENUM(Kind)

    /// What a text field lets through (`decimalInputBinding` and its kin).
    enum class InputFilter { None, Decimal, WholeNumber, Money, PostalCode };
    Q_ENUM(InputFilter)

    explicit DraftFieldBinding(QObject* parent = nullptr);

    AppStore* store() const { return store_; }
    void setStore(AppStore* store);
    DraftWorkingCopies* workingCopies() const { return workingCopies_; }
    void setWorkingCopies(DraftWorkingCopies* copies);
    LegacyShippingServiceChoices* shippingOptions() const { return shippingOptions_; }
    void setShippingOptions(LegacyShippingServiceChoices* options);
    QString draftID() const { return draftIDText_; }
    void setDraftID(const QString& id);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    QString fieldKey() const { return fieldKey_; }
    void setFieldKey(const QString& key);
    QVariant value() const { return value_; }
    QString unitLabel() const { return unitLabel_; }
    bool isRefused() const { return isRefused_; }
    QString refusal() const { return refusal_; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    QString defaultValue() const { return defaultValue_; }
    void setDefaultValue(const QString& value);
    QStringList allowedValues() const { return allowedValues_; }
    void setAllowedValues(const QStringList& values);
    QStringList allowedLabels() const { return allowedLabels_; }
    void setAllowedLabels(const QStringList& labels);
    bool requiresKnownValue() const { return requiresKnownValue_; }
    void setRequiresKnownValue(bool required);
    QString marketplaceID() const { return marketplaceID_; }
    void setMarketplaceID(const QString& id);
    InputFilter inputFilter() const { return inputFilter_; }
    void setInputFilter(InputFilter filter);
    int maxFractionDigits() const { return maxFractionDigits_; }
    void setMaxFractionDigits(int digits);
    bool international() const { return international_; }
    void setInternational(bool international);
    int index() const { return index_; }
    void setIndex(int index);

    /// Writes the field; the text or Boolean is cleaned by the field's rules.
    Q_INVOKABLE void setValue(const QVariant& value);
    /// What a focused field shows while the seller types: an amount keeps its
    /// comma until the decimals come; other filters apply as they store.
    Q_INVOKABLE QString keystrokeText(const QString& typed) const;

    // The legacy shipping rows of this binding's list (`international`).
    Q_INVOKABLE void addService();
    Q_INVOKABLE void removeService(int index);
    Q_INVOKABLE void moveService(int index, int direction);
    /// The destination messages of this binding's service row (international rows only).
    Q_INVOKABLE QStringList destinationMessages() const;
    /// How many service rows the list shows (a domestic list always shows one).
    Q_INVOKABLE int serviceCount() const;

signals:
    void bindingChanged();
    void valueChanged();

private:
    using Details = TradingShippingDetailsSnapshot;

    template <class Value, class Given>
    void assignParameter(Value& member, const Given& given)
    {
        if (member == given) return;
        member = given;
        emit bindingChanged();
        refresh();
    }
    void refresh();
    void noteWorkingCopyChange(const Uuid& draftID);
    QVariant readValue() const;
    QString readUnitLabel() const;
    bool readIsRefused() const;
    QString readRefusal() const;
    void writeValue(const QVariant& value);
    QString filtered(const QString& text) const;

    std::vector<EbayPolicySummary> boundPolicies() const;
    std::vector<EbayShippingServiceSummary> serviceOptions(const Details& details) const;
    ListingEditorSnapshot workingSnapshot() const;
    ActiveLegacyShippingServiceScope scope() const;
    std::optional<Details> currentLegacyDetails() const;
    Details editableLegacyDetails() const;
    Details startingLegacyDetails() const;
    /// Stores edited legacy details: with the snapshot's flat fields for a
    /// domestic change, alone otherwise.
    void storeLegacyDetails(const Details& details, bool withSnapshot);

    QPointer<AppStore> store_;
    QPointer<DraftWorkingCopies> workingCopies_;
    QPointer<LegacyShippingServiceChoices> shippingOptions_;
    QString draftIDText_;
    std::optional<Uuid> draftID_;
    Kind kind_ = Kind::SnapshotText;
    QString fieldKey_;
    QVariant value_;
    QString unitLabel_;
    bool isRefused_ = false;
    QString refusal_;
    int maxLength_ = 0;
    QString defaultValue_;
    QStringList allowedValues_;
    QStringList allowedLabels_;
    bool requiresKnownValue_ = false;
    QString marketplaceID_;
    InputFilter inputFilter_ = InputFilter::None;
    int maxFractionDigits_ = 2;
    bool international_ = false;
    int index_ = 0;
};

} // namespace quendral
