#include "QuendralMornex/Profile/EbayDraftDefaultsFrame.h"

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

EbayDraftDefaultsFrame::EbayDraftDefaultsFrame(AppStore& store, std::function<EbayDraftDefaults()> draftDefaults,
                                               QObject* parent)
    : QObject(parent), store_(store), draftDefaults_(std::move(draftDefaults))
{
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
            &EbayDraftDefaultsFrame::refresh);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &EbayDraftDefaultsFrame::refresh);
    connect(&store_, &AppStore::profileChanged, this, &EbayDraftDefaultsFrame::refresh);
    refresh();
}

EbayDraftDefaultsFrame::~EbayDraftDefaultsFrame() { stopCatalogCheck(); }

void EbayDraftDefaultsFrame::refresh()
{
    const std::optional<EbayAccountDataSnapshot> accountData = store_.cachedEbayAccountData(
        EbayEnvironment::production);
    const std::optional<EbayMarketplace> marketplace = store_.activeSellerMarketplace(EbayEnvironment::production);
    const EbayDraftDefaults defaults = draftDefaults_ ? draftDefaults_() : EbayDraftDefaults{};
    EbayDraftDefaultsFrameRules::Frame frame = EbayDraftDefaultsFrameRules::frame(
        {.accountData = accountData, .marketplace = marketplace, .draftDefaults = defaults});
    if (!(frame == frame_)) {
        frame_ = std::move(frame);
        emit changed();
    }
    startCatalogCheckIfDue();
}

void EbayDraftDefaultsFrame::setActive(bool isActive)
{
    if (isActive_ == isActive) return;
    isActive_ = isActive;
    if (isActive_) {
        checkedKey_.reset();
        refresh();
    } else {
        stopCatalogCheck();
    }
}

QString EbayDraftDefaultsFrame::effectiveShippingRateType() const
{
    const std::string_view raw = rawValue(frame_.effectiveShippingRateType);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

void EbayDraftDefaultsFrame::startCatalogCheckIfDue()
{
    if (!isActive_ || checkedKey_ == frame_.catalogTaskKey) return;
    stopCatalogCheck();
    checkedKey_ = frame_.catalogTaskKey;
    if (!frame_.usesLegacyTrading) return;
    AppStore* store = &store_;
    const std::string marketplaceID = frame_.marketplaceID;
    checkToken_ = store_.jobs().start(
        [store, marketplaceID](AsyncJobs::Context& context) {
            store->ebayAccount()->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, EbayEnvironment::production,
                                                                                 marketplaceID, {});
        },
        [] {}, [](std::exception_ptr) {});
}

void EbayDraftDefaultsFrame::stopCatalogCheck()
{
    if (checkToken_) checkToken_->cancel();
    checkToken_.reset();
}

} // namespace quendral
