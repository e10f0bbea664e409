#pragma once
// The rows of the profile sheet's "eBay Draft Defaults" card: what each
// control shows of the sheet's production copy of the defaults and what it
// writes there (DraftDefaultsEditorRules). The sheet keeps the two copies,
// production and sandbox; the card edits production only, and nothing
// reaches the store before the sheet's "Save Profile". The card's frame
// (mode, marketplace, default country, the catalogue check) is the sheet's
// EbayDraftDefaultsFrame; the shipping-service cards are the run setup's
// service rows, over this editor.
//
// Main thread only. The main view owns the one instance.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralMornex/RunSetup/RunSetupLegacyShipping.h"

namespace quendral {

class LegacyShippingOptions;
class ProfileSheet;
struct ProfileSheetState;

class DraftDefaultsEditor : public QObject, public RunSetupLegacyShippingServiceRows::Owner {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the draft defaults editor.")

    Q_PROPERTY(bool usesLegacyTrading READ usesLegacyTrading NOTIFY changed)
    /// The note over the rows, read from its Markdown, as styled text; its one
    /// link opens the eBay account data sheet.
    Q_PROPERTY(QString requirementNote READ requirementNote NOTIFY changed)
    /// Per field name ("legacyCountry"): value, label, placeholder, isLocked,
    /// lockedMessage, showsClearButton, isOn.
    Q_PROPERTY(QVariantMap fields READ fields NOTIFY changed)
    /// Per picker field name: its choices as maps of value and label.
    Q_PROPERTY(QVariantMap options READ options NOTIFY changed)
    Q_PROPERTY(bool internationalShippingEnabled READ internationalShippingEnabled NOTIFY changed)
    /// "true" or "false": the check box's text.
    Q_PROPERTY(QString internationalShippingText READ internationalShippingText NOTIFY changed)
    Q_PROPERTY(bool returnsAccepted READ returnsAccepted NOTIFY changed)
    /// One location code per line.
    Q_PROPERTY(QString coverageText READ coverageText NOTIFY changed)
    Q_PROPERTY(QString excludedLocationsText READ excludedLocationsText NOTIFY changed)
    Q_PROPERTY(quendral::RunSetupLegacyShippingServiceRows* domesticRows READ domesticRows CONSTANT)
    Q_PROPERTY(quendral::RunSetupLegacyShippingServiceRows* internationalRows READ internationalRows CONSTANT)

public:
    using Scope = ActiveLegacyShippingServiceScope;

    /// The sheet and the options outlive the editor.
    DraftDefaultsEditor(ProfileSheet& sheet, LegacyShippingOptions& options, QObject* parent = nullptr);
    ~DraftDefaultsEditor() override;

    /// The sheet's copy of the environment's defaults (sandbox, else production).
    static EbayDraftDefaults& draftDefaults(ProfileSheetState& state, EbayEnvironment environment);
    static const EbayDraftDefaults& draftDefaults(const ProfileSheetState& state, EbayEnvironment environment);
    /// The copy the card edits.
    const EbayDraftDefaults& productionDraftDefaults() const;

    bool usesLegacyTrading() const;
    QString requirementNote() const;
    QVariantMap fields() const { return fields_; }
    QVariantMap options() const { return options_; }
    bool internationalShippingEnabled() const;
    QString internationalShippingText() const;
    bool returnsAccepted() const;
    QString coverageText() const;
    QString excludedLocationsText() const;
    RunSetupLegacyShippingServiceRows* domesticRows() { return domestic_; }
    RunSetupLegacyShippingServiceRows* internationalRows() { return international_; }

    /// Writes a field as its control hands it over: the postal code cleaned
    /// and cut to 64 characters, the rate type and free shipping through the
    /// shipping details, every other field as typed. Unknown names do nothing.
    Q_INVOKABLE void setFieldValue(const QString& field, const QString& value);
    /// A check box's press: "true" or "false" stored whatever was there.
    Q_INVOKABLE void setBooleanFieldText(const QString& field, const QString& text);
    /// The "Offer international shipping" check box's text.
    Q_INVOKABLE void setInternationalShippingText(const QString& text);
    Q_INVOKABLE void setCoverageText(const QString& text);
    Q_INVOKABLE void setExcludedLocationsText(const QString& text);
    /// "Add domestic service" / "Add international service".
    Q_INVOKABLE void addServiceTo(bool international);
    /// The note's link: opens the eBay account data sheet inside the sheet.
    Q_INVOKABLE void openNoteLink(const QString& address);
    /// The check boxes' reading and press, shared with the run setup's.
    Q_INVOKABLE static bool booleanFieldIsOn(const QString& storedText);
    /// "false" when the box is ticked, "true" otherwise.
    Q_INVOKABLE static QString booleanFieldPressedValue(const QString& storedText);

    // The service cards' edits.
    void addService(Scope scope) override;
    void removeService(Scope scope, int index) override;
    void moveService(Scope scope, int index, int direction) override;
    void setServiceSelection(Scope scope, int index, std::string_view text) override;
    void setServiceFreeShipping(Scope scope, int index, bool freeShipping) override;
    void setServiceText(Scope scope, int index, LegacyShippingFieldEdits::ServiceTextField field, std::string_view text,
                        bool sanitizeAsAmount) override;
    void setInternationalServiceLocationsText(int index, std::string_view text) override;

    /// Reads the copy, the frame and the catalogue again.
    void refresh();

signals:
    void changed();

private:
    void store(const EbayDraftDefaults& edited);
    std::vector<EbayShippingServiceSummary> serviceOptions(Scope scope, EbayLegacyShippingRateType rate) const;
    QVariantMap computedFields() const;
    QVariantMap computedOptions() const;

    ProfileSheet& sheet_;
    LegacyShippingOptions& legacyShippingOptions_;
    RunSetupLegacyShippingServiceRows* domestic_;
    RunSetupLegacyShippingServiceRows* international_;
    QVariantMap fields_;
    QVariantMap options_;
};

} // namespace quendral
