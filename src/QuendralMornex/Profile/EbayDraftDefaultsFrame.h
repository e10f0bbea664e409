#pragma once
// The frame of the profile sheet's "eBay Draft Defaults" card: what it
// gathers for its rows from the store and the sheet's production draft
// defaults (always production), and, while the sheet is on screen, the
// check that the marketplace's shipping-service catalogue is loaded for an
// account that lists with legacy Trading fields. The check starts again when
// the marketplace or the mode changes, and stops when the sheet goes away.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/SellerSettings/EbayDraftDefaultsFrameRules.h"

namespace quendral {

class AppStore;

class EbayDraftDefaultsFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile sheet owns its draft defaults frame.")

    Q_PROPERTY(bool usesLegacyTrading READ usesLegacyTrading NOTIFY changed)
    Q_PROPERTY(QString marketplaceID READ marketplaceID NOTIFY changed)
    Q_PROPERTY(QString defaultCountryCode READ defaultCountryCode NOTIFY changed)
    /// "flat" or "calculated".
    Q_PROPERTY(QString effectiveShippingRateType READ effectiveShippingRateType NOTIFY changed)
    Q_PROPERTY(QString catalogTaskKey READ catalogTaskKey NOTIFY changed)

public:
    /// `draftDefaults` gives the sheet's production draft defaults as they are now.
    EbayDraftDefaultsFrame(AppStore& store, std::function<EbayDraftDefaults()> draftDefaults,
                           QObject* parent = nullptr);
    ~EbayDraftDefaultsFrame() override;

    const EbayDraftDefaultsFrameRules::Frame& frame() const { return frame_; }
    /// Recomputes the frame; starts the catalogue check when it is due.
    void refresh();
    /// On screen: the check runs for the current key. Off: a running one stops.
    void setActive(bool isActive);

    bool usesLegacyTrading() const { return frame_.usesLegacyTrading; }
    QString marketplaceID() const { return QString::fromStdString(frame_.marketplaceID); }
    QString defaultCountryCode() const { return QString::fromStdString(frame_.defaultCountryCode); }
    QString effectiveShippingRateType() const;
    QString catalogTaskKey() const { return QString::fromStdString(frame_.catalogTaskKey); }

signals:
    void changed();

private:
    void startCatalogCheckIfDue();
    void stopCatalogCheck();

    AppStore& store_;
    std::function<EbayDraftDefaults()> draftDefaults_;
    EbayDraftDefaultsFrameRules::Frame frame_;
    bool isActive_ = false;
    /// The key the running (or last) check was started for.
    std::optional<std::string> checkedKey_;
    std::optional<CancellationToken> checkToken_;
};

} // namespace quendral
