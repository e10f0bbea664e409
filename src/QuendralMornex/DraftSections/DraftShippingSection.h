#pragma once
// The backend of the draft editor's "Shipping" card, for whichever editor
// hosts it (a saved draft, a draft-queue row, a live listing under edit): the
// card works either by the seller's business policies (shipping and return
// policy, package, postal code and country, a closing note) or by legacy
// Trading terms, decided on every change by the cached account's opt-in and
// the draft's own publish structure mode. It keeps nothing of its own: every
// value lives in the draft's working snapshot (DraftWorkingCopies) and every
// write reads it again, changes one field through DraftFields' rules and hands
// the whole snapshot back, which queues a saved draft's autosave.
//
// The legacy content has its own backend (`legacyMode`), made over this
// section and reading the draft, its mode and its legacy values from here.
//
// While the card is open in legacy mode it keeps the marketplace's
// shipping-service catalog loaded: one store job per identity
// ("legacy-draft-EBAY_US-flat-none"), started again when the identity
// changes and cancelled when the card closes or turns to business policies.
// Business-policy mode loads nothing.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;

class DraftShippingSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An editor's host owns its shipping section.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    /// The draft's id: the key of every field row's open dropdown.
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(QString marketplaceID READ marketplaceIDText NOTIFY changed)
    /// Legacy Trading terms; otherwise business policies.
    Q_PROPERTY(bool isLegacyMode READ isLegacyMode NOTIFY changed)
    /// The legacy content's backend (its own files); null until one is made.
    Q_PROPERTY(QObject* legacyMode READ legacyMode CONSTANT)
    /// The running catalog task's identity; "" while none runs.
    Q_PROPERTY(QString catalogTaskIdentity READ catalogTaskIdentityText NOTIFY changed)

    // Business-policy content.
    Q_PROPERTY(QStringList shippingPolicyLabels READ shippingPolicyLabels NOTIFY changed)
    Q_PROPERTY(QString shippingPolicyPlaceholder READ shippingPolicyPlaceholder NOTIFY changed)
    /// The label of the stored (else the default) shipping policy; writing a label stores its id.
    Q_PROPERTY(QString shippingPolicy READ shippingPolicy WRITE setShippingPolicy NOTIFY changed)
    Q_PROPERTY(QStringList returnPolicyLabels READ returnPolicyLabels NOTIFY changed)
    Q_PROPERTY(QString returnPolicyPlaceholder READ returnPolicyPlaceholder NOTIFY changed)
    Q_PROPERTY(QString returnPolicy READ returnPolicy WRITE setReturnPolicy NOTIFY changed)
    Q_PROPERTY(QString postalCode READ postalCode WRITE setPostalCode NOTIFY changed)
    /// The stored country's name; writing a name stores its code.
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)
    Q_PROPERTY(QStringList countryNames READ countryNames CONSTANT)
    Q_PROPERTY(QString locationNote READ locationNote NOTIFY changed)

public:
    /// What a host hands the card for one draft or listing.
    struct Opening {
        Uuid draftID;
        /// The snapshot while the working copies hold none for the id (a live
        /// listing's editor snapshot); a saved draft or queue row is read
        /// from the working copies.
        ListingEditorSnapshot snapshot;
        std::string marketplaceID = "EBAY_US";
        /// The policy rows show the first policy while none is stored (the
        /// draft editors); a live listing shows the placeholder instead.
        bool defaultsToFirstOption = true;
        /// A live listing's current eBay location; "" for a draft.
        std::string currentLocationDisplay;
    };

    /// `store` and `workingCopies` outlive the section.
    DraftShippingSection(AppStore& store, DraftWorkingCopies& workingCopies, QObject* parent = nullptr);
    ~DraftShippingSection() override;

    // --- Opening ------------------------------------------------------------------------

    /// Shows the card for a draft; in legacy mode the catalog task starts.
    void open(Opening opening);
    /// A saved draft or queue row by id, as the draft editors place the card:
    /// its stored (or run-made) snapshot as fallback, the first policies
    /// shown, no current location. False for an id that names neither.
    Q_INVOKABLE bool openDraft(const QString& draftID, const QString& marketplaceID);
    /// The card goes away: the catalog task is cancelled.
    Q_INVOKABLE void close();
    bool isOpen() const { return opening_.has_value(); }
    const std::optional<Opening>& opening() const { return opening_; }

    // --- What both contents read --------------------------------------------------------

    /// Always production: the profile grants no sandbox access.
    EbayEnvironment environment() const;
    /// The snapshot the host handed in (the stored one for a saved draft);
    /// the mode follows this one, not the working copy.
    ListingEditorSnapshot fallbackSnapshot() const;
    /// The draft's working snapshot: every row reads and writes this.
    ListingEditorSnapshot workingSnapshot() const;
    EbayDraftPublishStructureMode effectiveMode() const;
    bool isLegacyMode() const;
    /// Legacy mode: the draft's working legacy details as its editors show them.
    TradingShippingDetailsSnapshot editableLegacyDetails() const;
    EbayLegacyShippingTypeConfiguration shippingConfiguration() const;
    bool calculatedRatesInUse() const;
    /// The identity the catalog task has (or would have) in legacy mode.
    std::string catalogTaskIdentity() const;
    QObject* legacyMode() const { return legacyMode_; }

    // --- Business-policy content ----------------------------------------------------------

    QStringList shippingPolicyLabels() const;
    QString shippingPolicyPlaceholder() const;
    QString shippingPolicy() const;
    void setShippingPolicy(const QString& text);
    QStringList returnPolicyLabels() const;
    QString returnPolicyPlaceholder() const;
    QString returnPolicy() const;
    void setReturnPolicy(const QString& text);
    QString postalCode() const;
    void setPostalCode(const QString& text);
    QString country() const;
    void setCountry(const QString& text);
    static QStringList countryNames();
    QString locationNote() const;

    // --- QML --------------------------------------------------------------------------------

    QString draftIDText() const;
    QString marketplaceIDText() const;
    QString catalogTaskIdentityText() const { return QString::fromStdString(runningCatalogIdentity_); }

signals:
    /// Anything the card shows may have changed.
    void changed();

private:
    std::optional<EbayAccountDataSnapshot> cachedAccount() const;
    std::vector<EbayPolicySummary> fulfillmentPolicies() const;
    std::vector<EbayPolicySummary> returnPolicies() const;
    void edit(const std::function<void(ListingEditorSnapshot&)>& change);
    void noteChange();
    /// Starts the catalog task when legacy mode needs one of a new identity;
    /// cancels it outside legacy mode.
    void reconsiderCatalogTask();
    void cancelCatalogTask();

    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    std::optional<Opening> opening_;
    // Legacy mode's backend: made in the constructor over this section.
    QObject* legacyMode_ = nullptr;
    std::string runningCatalogIdentity_;
    std::optional<CancellationToken> catalogToken_;
};

} // namespace quendral
