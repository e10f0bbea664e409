#pragma once
// The fields of the run setup sheet's "Draft Defaults" section as their QML
// sees them: for each field what it passes to its control (title, reserved
// draft field, label of the effective value, placeholder, lock), the two
// switches that show the international and returns blocks, and the one write
// every control makes (RunSetupDraftDefaultsRules). Values live in the run
// setup form; labels and locks follow the cached account data of the
// effective environment. The map is built again only after the form, the
// profile, the seller workspaces or the account data changed, never per draw.
//
// Main thread only. The main view owns the one instance.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/RunSetup/RunSetupDraftDefaultsRules.h"

namespace quendral {

class AppStore;
class RunSetupForm;

class RunSetupDraftDefaultsFields : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup's draft defaults fields.")

    /// Per field name ("shippingPolicy", "returnWindow", ...): title, reservedKey,
    /// selectionLabel, selectedValue, placeholder, isLocked, lockedMessage and
    /// canClear for a selection field; title, reservedKey, text, placeholder and
    /// maxLength for "postalCode"; title, reservedKey and selection for "returns".
    Q_PROPERTY(QVariantMap fields READ fields NOTIFY changed)
    /// "Offer international shipping" as its yes-or-no text.
    Q_PROPERTY(QString internationalShippingText READ internationalShippingText NOTIFY changed)
    Q_PROPERTY(bool internationalShippingEnabled READ internationalShippingEnabled NOTIFY changed)
    Q_PROPERTY(bool returnsAccepted READ returnsAccepted NOTIFY changed)
    /// "Domestic Shipping Cost Type"'s choices: maps of value and label ("flat" "Flat rate", "calculated"
    /// "Calculated").
    Q_PROPERTY(QVariantList shippingRateTypeOptions READ shippingRateTypeOptions CONSTANT)

public:
    using Field = RunSetupDraftDefaultsRules::Field;

    /// `form` and `store` outlive the object.
    RunSetupDraftDefaultsFields(RunSetupForm& form, AppStore& store, QObject* parent = nullptr);

    QVariantMap fields() const;
    QString internationalShippingText() const;
    bool internationalShippingEnabled() const;
    bool returnsAccepted() const;
    static QVariantList shippingRateTypeOptions();

    /// What the reads stand on now: the form's effective values and the cached account data.
    RunSetupDraftDefaultsRules::Sources sources() const;

    /// Each block's name with whether the mode ("businessPolicies" or
    /// "legacyTrading") shows it; "order" lists the shown ones in order.
    Q_INVOKABLE static QVariantMap shownBlocks(const QString& mode);
    /// A choice, a typed postal code or "" (marks the field cleared for this
    /// run); an unknown field name changes nothing.
    Q_INVOKABLE void write(const QString& fieldName, const QString& value);
    /// What the postal code field shows while it has the focus.
    Q_INVOKABLE static QString postalCodeShownWhileTyping(const QString& typed, const QString& stored);
    /// The international switch's text: on seeds one international service, off empties them.
    Q_INVOKABLE void setInternationalShippingText(const QString& text);

signals:
    void changed();

private:
    void invalidate();

    RunSetupForm& form_;
    AppStore& store_;
    mutable QVariantMap fields_;
    mutable bool stale_ = true;
};

} // namespace quendral
