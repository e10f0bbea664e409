/*
 * Presents the category path and store category of one open draft and writes a newly picked store
 * category back. Both texts are derived on demand from the draft's working snapshot, which is read
 * and written through the callbacks given at construction. Opening, closing, new store categories
 * and a pick announce unconditionally, while outside edits are compared with the last announced
 * pair first.
 */
#include "QuendralMornex/SellerListings/ActiveListingCategorySection.h"

#include <string>
#include <utility>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

namespace quendral {

namespace {

// Reading and writing share this key, so the label shown and the value set belong to the same
// field.
constexpr std::string_view storeCategoryKey = EbayDraftPublishFieldKey::storeCategoryID;

} // namespace

ActiveListingCategorySection::ActiveListingCategorySection(WorkingSnapshots workingSnapshots, QObject* parent)
    : QObject(parent), workingSnapshots_(std::move(workingSnapshots))
{
    options_.update({});
}

void ActiveListingCategorySection::open(const Uuid& draftID, ListingEditorSnapshot fallback)
{
    // The id and fallback are both replaced before announcing, because the announcement reads the
    // new draft through them.
    draftID_ = draftID;
    fallback_ = std::move(fallback);
    announce();
}

void ActiveListingCategorySection::close()
{
    if (!draftID_) return;
    draftID_.reset();
    fallback_ = {};
    announce();
}

void ActiveListingCategorySection::setStoreCategories(const std::vector<EbayStoreCategorySummary>& categories)
{
    // An update that reports no change keeps the labels and emits nothing.
    if (!options_.update(categories)) return;
    labels_.clear();
    for (const std::string& label : options_.displayOptions()) labels_.append(QString::fromStdString(label));
    emit optionsChanged();
    // The open draft's store category text is looked up in these options, so it can move although
    // the draft did not.
    announce();
}

void ActiveListingCategorySection::noteWorkingSnapshotChanged(const Uuid& draftID)
{
    if (!draftID_ || *draftID_ != draftID) return;
    // Most edits (each key of the title) leave the category alone: the card hears only of one that moved it.
    Shown now{.categoryPath = categoryPath(), .storeCategory = storeCategory()};
    if (shown_ == now) return;
    // Stored before the signal, so a nested call from a listener compares with the new pair.
    shown_ = std::move(now);
    emit changed();
}

void ActiveListingCategorySection::announce()
{
    // No comparison here: another draft may show the same two texts, yet its id differs.
    shown_ = Shown{.categoryPath = categoryPath(), .storeCategory = storeCategory()};
    emit changed();
}

ListingEditorSnapshot ActiveListingCategorySection::workingSnapshot() const
{
    return draftID_ ? workingSnapshots_.read(*draftID_, fallback_) : fallback_;
}

QString ActiveListingCategorySection::draftIDText() const
{
    return draftID_ ? QString::fromStdString(draftID_->uuidString()) : QString();
}

QString ActiveListingCategorySection::categoryPath() const
{
    return draftID_ ? QString::fromStdString(readableCategoryPath(workingSnapshot().categoryPath)) : QString();
}

QString ActiveListingCategorySection::storeCategory() const
{
    if (!draftID_) return {};
    return QString::fromStdString(
        DraftListingFieldRules::mappedOptionLabel(workingSnapshot(), storeCategoryKey, "", options_.categoryIDs(),
                                                  [this](std::string_view value) { return options_.label(value); }));
}

void ActiveListingCategorySection::setStoreCategory(const QString& label)
{
    if (!draftID_) return;
    // The whole snapshot is written back, so the edit starts from the current one to keep the
    // other fields.
    ListingEditorSnapshot snapshot = workingSnapshot();
    // Without synced categories only clearing reaches here; a known option is required otherwise.
    DraftListingFieldRules::setMappedOption(snapshot, storeCategoryKey, label.toStdString(), options_.categoryIDs(),
                                            hasStoreCategoryOptions(),
                                            [this](std::string_view value) { return options_.label(value); });
    workingSnapshots_.write(*draftID_, snapshot, fallback_);
    announce();
}

QString ActiveListingCategorySection::storeCategoryPlaceholder() const
{
    return hasStoreCategoryOptions() ? QStringLiteral("Select store category")
                                     : QStringLiteral("No store categories synced");
}

} // namespace quendral
