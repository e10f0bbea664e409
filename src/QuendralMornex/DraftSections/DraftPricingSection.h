#pragma once
// The backend of the draft editor's "Pricing" card, for whichever editor
// hosts it (a saved draft, a draft-queue row, a live listing under edit): the
// fixed "Buy It Now" format, the item price, the quantity, the payment
// business policy (only while the card works by business policies), whether
// best offers are allowed and their two amounts. It keeps nothing of its own:
// every value lives in the draft's working snapshot (DraftWorkingCopies), every
// write reads it again, changes one field through DraftFields' rules and hands
// the whole snapshot back, which queues a saved draft's autosave. Defaults
// (a quantity of 1, the first payment policy) are shown, never written.
//
// The only thing held between keystrokes is what an amount field shows while
// the seller types, so "12," stays on screen until its decimals come.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftFields/DraftPricingSectionRules.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;

class DraftPricingSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An editor's host owns its pricing section.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    /// The draft's id: the key of every field row's open dropdown.
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(QString formatText READ formatText CONSTANT)
    Q_PROPERTY(QString itemPrice READ itemPrice WRITE setItemPrice NOTIFY changed)
    Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY changed)
    Q_PROPERTY(bool showsPaymentPolicy READ showsPaymentPolicy NOTIFY changed)
    Q_PROPERTY(QStringList paymentPolicyLabels READ paymentPolicyLabels NOTIFY changed)
    Q_PROPERTY(QString paymentPolicyPlaceholder READ paymentPolicyPlaceholder NOTIFY changed)
    /// The label of the stored (else the default) payment policy; writing a label stores its id.
    Q_PROPERTY(QString paymentPolicy READ paymentPolicy WRITE setPaymentPolicy NOTIFY changed)
    Q_PROPERTY(bool allowOffers READ allowOffers WRITE setAllowOffers NOTIFY changed)
    Q_PROPERTY(QString minimumOffer READ minimumOffer WRITE setMinimumOffer NOTIFY changed)
    Q_PROPERTY(QString autoAcceptOffer READ autoAcceptOffer WRITE setAutoAcceptOffer NOTIFY changed)

public:
    /// What a host hands the card for one draft or listing.
    struct Opening {
        Uuid draftID;
        /// The snapshot while the working copies hold none for the id (a live
        /// listing's editor snapshot); a saved draft or queue row is read
        /// from the working copies.
        ListingEditorSnapshot snapshot;
        /// The payment row shows the first policy while none is stored (the
        /// draft editors); a live listing shows the placeholder instead.
        bool defaultsToFirstPolicy = true;
    };

    /// `store` and `workingCopies` outlive the section.
    DraftPricingSection(AppStore& store, DraftWorkingCopies& workingCopies, QObject* parent = nullptr);

    /// Shows the card for a draft.
    void open(Opening opening);
    /// A saved draft or queue row by id, as the draft editors place the card:
    /// its stored (or run-made) snapshot as fallback, the first payment
    /// policy shown. False for an id that names neither.
    Q_INVOKABLE bool openDraft(const QString& draftID);
    Q_INVOKABLE void close();
    bool isOpen() const { return opening_.has_value(); }

    /// The snapshot the host handed in (the stored one for a saved draft);
    /// the mode follows this one, not the working copy.
    ListingEditorSnapshot fallbackSnapshot() const;
    ListingEditorSnapshot workingSnapshot() const;
    EbayDraftPublishStructureMode effectiveMode() const;

    static QString formatText();
    QString itemPrice() const;
    void setItemPrice(const QString& text);
    QString quantity() const;
    void setQuantity(const QString& text);
    bool showsPaymentPolicy() const;
    QStringList paymentPolicyLabels() const;
    QString paymentPolicyPlaceholder() const;
    QString paymentPolicy() const;
    void setPaymentPolicy(const QString& text);
    bool allowOffers() const;
    void setAllowOffers(bool allowed);
    QString minimumOffer() const;
    void setMinimumOffer(const QString& text);
    QString autoAcceptOffer() const;
    void setAutoAcceptOffer(const QString& text);

    QString draftIDText() const;

signals:
    /// Anything the card shows may have changed.
    void changed();

private:
    enum class AmountField { price, minimumOffer, autoAccept };

    EbayEnvironment environment() const;
    std::optional<EbayAccountDataSnapshot> cachedAccount() const;
    std::vector<EbayPolicySummary> paymentPolicies() const;
    void edit(const std::function<void(ListingEditorSnapshot&)>& change);
    QString amount(AmountField field) const;
    void setAmount(AmountField field, const QString& typed);

    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    std::optional<Opening> opening_;
    /// Each amount field's last keystroke, while it still stands for what is stored.
    std::map<AmountField, DraftPricingSectionRules::TypedAmount> lastKeystrokes_;
};

} // namespace quendral
