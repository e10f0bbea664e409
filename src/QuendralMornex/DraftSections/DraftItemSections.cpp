#include "QuendralMornex/DraftSections/DraftItemSections.h"

#include <QPointer>
#include <algorithm>
#include <set>

#include <exception>
#include <utility>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingPricingGuidanceDomain.h"
#include "QuendralDomain/RunSessions/EbaySoldListingsURLBuilder.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/DraftLists/PostRunDetailSectionRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/DraftEditorSmallControlRules.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral {

namespace {

namespace Rules = DraftItemSectionRules;
namespace Key = EbayDraftPublishFieldKey;

QString itemSectionsText(const std::string& text) { return QString::fromStdString(text); }

/// No fields, no aspects and no conditions: the catalog does not know the category.
bool itemSectionsMetadataIsEmpty(const DraftCategoryEditMetadata& metadata)
{
    return metadata.requiredFieldNames.empty() && metadata.recommendedFieldNames.empty() &&
           metadata.optionalFieldNames.empty() && metadata.fieldMetadataByNormalizedName.empty() &&
           metadata.allowedConditionValues.empty() && metadata.conditionMetadata.empty();
}

/// Whether the row offers the built-in list of a card's grader, grade or
/// card condition: the upload then resolves its value by that list, where
/// the category's own conditions bring no descriptors for the card.
bool itemSectionsRowOffersBuiltInCardList(const Rules::FieldRow& field, const ListingEditorSnapshot& snapshot,
                                          const ConditionDrivenFieldRules& rules)
{
    if (field.binding != Rules::FieldRowBinding::descriptor) return false;
    const auto offered = rules.fieldMetadataByNormalizedName.find(field.key);
    if (offered == rules.fieldMetadataByNormalizedName.end()) return false;
    const auto builtIn = TradingCardConditionDescriptorCatalog::fieldMetadata(field.key, snapshot.categoryID);
    return builtIn && *builtIn == offered->second;
}

/// Whether readiness names the value the row holds as one its list refuses.
bool itemSectionsRowRefusesValue(const Rules::FieldRow& field, const std::string& value,
                                 const ListingEditorSnapshot& snapshot, const ConditionDrivenFieldRules& rules,
                                 const DraftCategoryEditMetadata& metadata, std::map<std::string, bool>& refusals)
{
    if (field.binding != Rules::FieldRowBinding::aspect && field.binding != Rules::FieldRowBinding::descriptor)
        return false;
    if (text::isBlank(value)) return false;
    // A grade such as "PSA 9.5 Gem Mint" is no entry of the list, yet the
    // upload reads it, and "95" is refused though it spells "9.5" another way:
    // the row is judged by the resolution the upload and readiness use.
    if (itemSectionsRowOffersBuiltInCardList(field, snapshot, rules))
        return !TradingCardConditionDescriptorCatalog::resolveFieldValueID(field.key, value, snapshot.categoryID);
    const std::string& valueName = field.valueName.empty() ? field.title : field.valueName;
    // The rule by which readiness names a value its list refuses; its defaults are the store's rules.
    static const DraftReadinessEvaluator::Dependencies readiness;
    const auto refuses = [&] {
        return DraftReadinessEvaluator::aspectRefusingValue(valueName, value, metadata, readiness) != nullptr;
    };
    // Only a list's own choice reads the whole list, and its value changes
    // only by a pick; a typed value is told at once, without a list to read.
    const bool choiceOnly = field.control == Rules::FieldRowControl::dropdown && !field.allowsCustomValue;
    if (!choiceOnly) return refuses();
    const std::string key = normalizedListingFieldKey(valueName) + '\n' + value;
    if (const auto known = refusals.find(key); known != refusals.end()) return known->second;
    return refusals.emplace(key, refuses()).first->second;
}

std::vector<DraftFieldRowsModel::Row> itemSectionsModelRows(std::vector<Rules::FieldRow> fields,
                                                            const ListingEditorSnapshot& snapshot,
                                                            const ConditionDrivenFieldRules& rules,
                                                            const DraftCategoryEditMetadata& metadata,
                                                            std::map<std::string, bool>& refusals)
{
    std::vector<DraftFieldRowsModel::Row> rows;
    rows.reserve(fields.size());
    for (Rules::FieldRow& field : fields) {
        std::string value = Rules::fieldRowValue(snapshot, field, metadata);
        // A stored certification number longer than the upload takes is
        // refused there, never cut: the row says so until it is shortened.
        const bool tooLong = field.binding == Rules::FieldRowBinding::descriptor &&
                             Rules::exceedsBuiltInCardDescriptorMaxLength(field.key, value, snapshot, rules);
        // The condition row is marked where the upload refuses the draft's
        // condition itself ("New other" where it is not listed).
        const bool refused =
            field.binding == Rules::FieldRowBinding::condition
                ? DraftCategoryFieldValueRules::draftUploadConditionRefusal(snapshot, metadata).has_value()
                : itemSectionsRowRefusesValue(field, value, snapshot, rules, metadata, refusals);
        std::string refusal = tooLong   ? std::string(Rules::tooLongValueNote)
                              : refused ? std::string(Rules::refusedValueNote)
                                        : std::string();
        rows.push_back({.field = std::move(field), .value = std::move(value), .refusal = std::move(refusal)});
    }
    return rows;
}

/// The names of the item specifics the upload would send with a value
/// longer than eBay takes, read as the upload reads the draft (a box takes
/// more than one of eBay's values where its aspect takes several, a custom
/// box more characters than eBay does), as readiness judges them.
std::set<std::string> itemSectionsTooLongAspectNames(const ListingEditorSnapshot& snapshot,
                                                     const DraftCategoryEditMetadata& metadata)
{
    std::set<std::string> tooLong;
    for (const auto& aspect : DraftCategoryFieldValueRules::draftUploadAspects(snapshot, metadata, {})) {
        const bool refused = std::any_of(aspect.values.begin(), aspect.values.end(), [&](const std::string& value) {
            return EbayItemSpecificConstraintPolicy::valueRefusal(aspect.aspectName, value, aspect.metadata)
                .has_value();
        });
        if (refused) tooLong.insert(aspect.fieldName);
    }
    return tooLong;
}

/// The rows with the note of a value longer than eBay takes, where no other note stands.
std::vector<DraftFieldRowsModel::Row> itemSectionsRowsWithLengthNotes(std::vector<DraftFieldRowsModel::Row> rows,
                                                                      const std::set<std::string>& tooLong)
{
    // A row's value name is the draft's own spelling that holds its value, the one the upload reads.
    for (DraftFieldRowsModel::Row& row : rows) {
        if (row.field.binding != Rules::FieldRowBinding::aspect) continue;
        const std::string& name = row.field.valueName.empty() ? row.field.title : row.field.valueName;
        if (row.refusal.empty() && tooLong.contains(name)) row.refusal = std::string(Rules::tooLongValueNote);
    }
    return rows;
}

} // namespace

DraftItemSections::DraftItemSections(AppStore& store, DraftWorkingCopies& workingCopies, MainViewState& viewState,
                                     CustomItemSpecifics& customItemSpecifics, QObject* parent)
    : QObject(parent),
      store_(store),
      workingCopies_(workingCopies),
      viewState_(viewState),
      customItemSpecifics_(customItemSpecifics)
{
    const auto writer = [this](const Rules::FieldRow& row, const std::string& text) { writeRow(row, text); };
    specificRows_.setWriter(writer);
    customRows_.setWriter(writer);
    conditionRows_.setWriter(writer);
    connect(&workingCopies_, &DraftWorkingCopies::workingCopyChanged, this, [this](const Uuid& draftID) {
        if (!opening_ || opening_->draftID != draftID) return;
        if (followCategoryChange()) return;
        rebuildRows();
        announceEdit();
    });
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, [this] {
        refreshStoreCategoryOptions();
        announceAll();
    });
    // Without a working copy the rows show the stored draft or the row's
    // build, which a mass update or a build again writes under the open
    // editor: its values, and perhaps its category, move with it.
    const auto storedChanged = [this] {
        if (followCategoryChange()) return;
        rebuildRows();
        announceAll();
    };
    connect(store_.drafts(), &DraftStore::savedDraftsChanged, this, storedChanged);
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, storedChanged);
}

DraftItemSections::~DraftItemSections() = default;

void DraftItemSections::open(Opening opening)
{
    opening_ = std::move(opening);
    metadataCategoryID_ = text::trimmed(workingSnapshot().categoryID);
    loadingCategoryID_.reset();
    refreshStoreCategoryOptions();
    rebuildRows(true);
    announceAll();
}

bool DraftItemSections::openDraft(const QString& draftID)
{
    const std::optional<Uuid> id = Uuid::parse(draftID.toStdString());
    if (!id) return false;
    if (!workingCopies_.storedSavedDraft(*id) && !workingCopies_.originalPostRunDraftSnapshot(*id)) return false;
    const ListingEditorSnapshot snapshot = workingCopies_.persistedSavedDraftSnapshot(*id, {});
    const std::string categoryID = workingCopies_.savedDraftSnapshot(*id, snapshot).categoryID;
    open({.draftID = *id,
          .snapshot = snapshot,
          .categoryEditMetadata = store_.draftCategoryEditMetadata(categoryID),
          .textEntryPlaceholder = std::string(Rules::draftTextEntryPlaceholder),
          .choicePlaceholder = std::string(Rules::draftChoicePlaceholder),
          .highlightedFieldKeys = {},
          .descriptionMaxLength = Rules::draftDescriptionMaxLength});
    fetchCategoryMetadataIfMissing();
    return true;
}

void DraftItemSections::close()
{
    if (!opening_) return;
    opening_.reset();
    metadataCategoryID_.clear();
    loadingCategoryID_.reset();
    specificRows_.update({});
    customRows_.update({});
    conditionRows_.update({});
    sources_.reset();
    announceAll();
}

bool DraftItemSections::followCategoryChange()
{
    if (!opening_) return false;
    std::string categoryID = text::trimmed(workingSnapshot().categoryID);
    if (categoryID == metadataCategoryID_) return false;
    // Every road that moves a draft to another category (the picker's
    // rebuild, a restored version, a reverted edit) lands here: the rows take
    // the new category's fields, lists and conditions at once, read as the
    // editor reads them on opening, and a fetch still under way for the old
    // category is dropped when it answers.
    metadataCategoryID_ = std::move(categoryID);
    opening_->categoryEditMetadata = store_.draftCategoryEditMetadata(metadataCategoryID_);
    loadingCategoryID_.reset();
    rebuildRows(true);
    announceAll();
    fetchCategoryMetadataIfMissing();
    return true;
}

void DraftItemSections::fetchCategoryMetadataIfMissing()
{
    if (!opening_ || !itemSectionsMetadataIsEmpty(opening_->categoryEditMetadata)) return;
    const ListingEditorSnapshot snapshot = workingSnapshot();
    const std::string categoryID = text::trimmed(snapshot.categoryID);
    if (categoryID.empty()) return;
    const auto marketplace = store_.activeSellerMarketplace(store_.profile().effectiveEbayEnvironment());
    const std::string marketplaceID = marketplace ? marketplace->id : EbayMarketplace::defaultMarketplace().id;
    loadingCategoryID_ = categoryID;
    AppStore* store = &store_;
    QPointer<DraftItemSections> self(this);
    const Uuid draftID = opening_->draftID;
    store_.jobs().startReplacing(
        "draft-item-sections-category-metadata",
        [store, categoryID, path = snapshot.categoryPath, marketplaceID](const AsyncJobs::Context& context) {
            return store->refreshedDraftCategoryEditMetadata(context, categoryID, path, marketplaceID);
        },
        [self, draftID, categoryID](DraftCategoryEditMetadata metadata) {
            if (!self || !self->opening_ || self->opening_->draftID != draftID ||
                self->loadingCategoryID_ != categoryID) {
                return;
            }
            self->loadingCategoryID_.reset();
            // A category with nothing more to tell (not stored, not reachable)
            // comes back as the editor already holds it: making its rows and
            // announcing every value again would only redo the editor's bindings
            // in the turn another draft shows.
            if (self->opening_->categoryEditMetadata == metadata) return;
            self->opening_->categoryEditMetadata = std::move(metadata);
            self->rebuildRows(true);
            self->announceAll();
        },
        [self](std::exception_ptr) {
            // The editor stays usable without the category's metadata: plain text rows.
            if (self) self->loadingCategoryID_.reset();
        });
}

// --- Announcing ---------------------------------------------------------------------------------

DraftItemSections::EditedValues DraftItemSections::editedValues() const
{
    if (!opening_) return {};
    const ListingEditorSnapshot snapshot = workingSnapshot();
    const auto categories = storeCategories();
    return {.title = itemSectionsText(snapshot.title),
            .sku = itemSectionsText(snapshot.sku),
            .description = itemSectionsText(snapshot.description),
            .conditionDescription = itemSectionsText(snapshot.conditionDescription),
            .categoryPath = itemSectionsText(Rules::categoryPathText(snapshot.categoryPath)),
            .storeCategory = itemSectionsText(DraftListingFieldRules::mappedOptionLabel(
                snapshot, Key::storeCategoryID, "", storeCategoryIDs_,
                [&categories](std::string_view value) {
                    return StoreCategoryCoordinator::displayLabel(value, categories);
                })),
            .hasSuggestedFields = hasSuggestedFields(),
            .showsConditionDescription = showsConditionDescription()};
}

void DraftItemSections::announceAll()
{
    announced_ = editedValues();
    emit changed();
    emit titleChanged();
    emit skuChanged();
    emit descriptionChanged();
    emit conditionDescriptionChanged();
    emit categoryChanged();
    emit fieldRowsChanged();
}

void DraftItemSections::announceEdit()
{
    EditedValues now = editedValues();
    const EditedValues before = std::exchange(announced_, std::move(now));
    const EditedValues& after = announced_;
    if (after.title != before.title) emit titleChanged();
    if (after.sku != before.sku) emit skuChanged();
    if (after.description != before.description) emit descriptionChanged();
    if (after.conditionDescription != before.conditionDescription) emit conditionDescriptionChanged();
    if (after.categoryPath != before.categoryPath || after.storeCategory != before.storeCategory) {
        emit categoryChanged();
    }
    if (after.hasSuggestedFields != before.hasSuggestedFields ||
        after.showsConditionDescription != before.showsConditionDescription) {
        emit fieldRowsChanged();
    }
}

// --- Reading ------------------------------------------------------------------------------------

ListingEditorSnapshot DraftItemSections::workingSnapshot() const
{
    if (!opening_) return {};
    return workingCopies_.savedDraftSnapshot(opening_->draftID, opening_->snapshot);
}

const DraftCategoryEditMetadata& DraftItemSections::categoryEditMetadata() const
{
    static const DraftCategoryEditMetadata none;
    return opening_ ? opening_->categoryEditMetadata : none;
}

const SavedListingDraft* DraftItemSections::savedDraft() const
{
    return opening_ ? workingCopies_.storedSavedDraft(opening_->draftID) : nullptr;
}

QString DraftItemSections::draftIDText() const
{
    return opening_ ? itemSectionsText(opening_->draftID.uuidString()) : QString();
}

// --- Draft metadata -----------------------------------------------------------------------------

const RowRunResult* DraftItemSections::metadataRunResult() const
{
    if (!opening_) return nullptr;
    if (const SavedListingDraft* draft = savedDraft()) return &draft->runResult;
    // A queue row: the build its run made, whatever the seller has edited since.
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto found = results.find(opening_->draftID);
    return found == results.end() ? nullptr : &found->second;
}

bool DraftItemSections::showsMetadata() const { return metadataRunResult() != nullptr; }

QString DraftItemSections::identificationConfidence() const
{
    const RowRunResult* result = metadataRunResult();
    return result ? itemSectionsText(result->modelConfidence) : QString();
}

QString DraftItemSections::conditionConfidence() const
{
    const RowRunResult* result = metadataRunResult();
    return result ? itemSectionsText(result->conditionConfidence) : QString();
}

QString DraftItemSections::conditionEvidence() const
{
    const RowRunResult* result = metadataRunResult();
    return result ? itemSectionsText(result->conditionEvidence) : QString();
}

QString DraftItemSections::identifiedItem() const
{
    if (const SavedListingDraft* draft = savedDraft()) return itemSectionsText(draft->identifiedItem);
    const RowRunResult* result = metadataRunResult();
    return result ? itemSectionsText(result->identifiedItem) : QString();
}

bool DraftItemSections::canViewCompsUsed() const
{
    const RowRunResult* result = metadataRunResult();
    return result && !result->ebayPricingCompListings.empty();
}

std::optional<Url> DraftItemSections::soldListingsURL() const
{
    const RowRunResult* result = metadataRunResult();
    return result ? EbaySoldListingsURLBuilder::url(*result) : std::nullopt;
}

bool DraftItemSections::canVerifySoldListings() const { return soldListingsURL().has_value(); }

QString DraftItemSections::soldListingsActionTitle()
{
    return itemSectionsText(std::string(ListingPricingGuidance::soldListingsActionTitle));
}

void DraftItemSections::viewCompsUsed()
{
    const RowRunResult* result = metadataRunResult();
    if (!result || result->ebayPricingCompListings.empty()) return;
    PricingCompsUsedContext context{.rowID = opening_->draftID,
                                    .snapshotAt = PostRunDetailSectionRules::pricingCompsSnapshotDate(*result),
                                    .pricingCompListings = result->ebayPricingCompListings};
    viewState_.updateShellState([&](ShellViewState& state) { state.pricingCompsUsedContext = std::move(context); });
}

void DraftItemSections::verifySoldListings()
{
    if (const auto url = soldListingsURL()) PlatformWorkspace::open(*url);
}

// --- Title, SKU, description ------------------------------------------------------------------------

QString DraftItemSections::title() const { return opening_ ? itemSectionsText(workingSnapshot().title) : QString(); }

void DraftItemSections::setTitle(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setSnapshotText(snapshot, &ListingEditorSnapshot::title, text.toStdString());
    });
}

QString DraftItemSections::sku() const { return opening_ ? itemSectionsText(workingSnapshot().sku) : QString(); }

void DraftItemSections::setSku(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setSnapshotText(snapshot, &ListingEditorSnapshot::sku, text.toStdString());
    });
}

QString DraftItemSections::description() const
{
    return opening_ ? itemSectionsText(workingSnapshot().description) : QString();
}

void DraftItemSections::setDescription(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setSnapshotText(snapshot, &ListingEditorSnapshot::description, text.toStdString());
    });
}

int DraftItemSections::descriptionMaxLength() const
{
    return opening_ ? opening_->descriptionMaxLength : Rules::draftDescriptionMaxLength;
}

QString DraftItemSections::conditionDescription() const
{
    return opening_ ? itemSectionsText(workingSnapshot().conditionDescription) : QString();
}

// The description boxes judge no length themselves: the draft editors' box
// takes less than eBay does, and only what the upload refuses is marked.
QString DraftItemSections::descriptionRefusal() const
{
    if (!opening_) return {};
    const bool refused = ListingTextLimits::isLongerThanLimit(workingSnapshot().description,
                                                              ListingTextLimits::descriptionMaxLength);
    return refused ? itemSectionsText(std::string(Rules::tooLongValueNote)) : QString();
}

QString DraftItemSections::conditionDescriptionRefusal() const
{
    if (!opening_) return {};
    const bool refused = ListingTextLimits::isLongerThanLimit(workingSnapshot().conditionDescription,
                                                              ListingTextLimits::conditionDescriptionMaxLength);
    return refused ? itemSectionsText(std::string(Rules::tooLongValueNote)) : QString();
}

void DraftItemSections::setConditionDescription(const QString& text)
{
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setSnapshotText(snapshot, &ListingEditorSnapshot::conditionDescription,
                                                text.toStdString());
    });
}

// --- Category -----------------------------------------------------------------------------------

QString DraftItemSections::categoryPath() const
{
    return opening_ ? itemSectionsText(Rules::categoryPathText(workingSnapshot().categoryPath)) : QString();
}

void DraftItemSections::setCategoryActionDisabled(bool disabled)
{
    if (categoryActionDisabled_ == disabled) return;
    categoryActionDisabled_ = disabled;
    emit changed();
}

void DraftItemSections::requestCategoryChange()
{
    if (opening_ && !categoryActionDisabled_) emit categoryChangeRequested(draftIDText());
}

std::vector<EbayStoreCategorySummary> DraftItemSections::storeCategories() const
{
    const auto account = store_.cachedEbayAccountData(store_.profile().effectiveEbayEnvironment());
    return account ? account->storeCategories : std::vector<EbayStoreCategorySummary>{};
}

void DraftItemSections::refreshStoreCategoryOptions()
{
    const StoreCategoryEditorOptions options = StoreCategoryCoordinator::editorOptions(
        storeCategories(), [](const std::vector<std::string>& values) {
            return SavedDraftFieldEditorRules::normalizedAllowedValues(values);
        });
    storeCategoryIDs_ = options.categoryIDs;
    storeCategoryLabels_.clear();
    for (const std::string& label : options.displayOptions) storeCategoryLabels_.append(itemSectionsText(label));
}

QString DraftItemSections::storeCategory() const
{
    if (!opening_) return {};
    const auto categories = storeCategories();
    return itemSectionsText(DraftListingFieldRules::mappedOptionLabel(
        workingSnapshot(), Key::storeCategoryID, "", storeCategoryIDs_,
        [&categories](std::string_view value) { return StoreCategoryCoordinator::displayLabel(value, categories); }));
}

void DraftItemSections::setStoreCategory(const QString& text)
{
    const auto categories = storeCategories();
    const bool requiresKnownOption = !storeCategoryIDs_.empty();
    edit([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setMappedOption(snapshot, Key::storeCategoryID, text.toStdString(), storeCategoryIDs_,
                                                requiresKnownOption, [&categories](std::string_view value) {
                                                    return StoreCategoryCoordinator::displayLabel(value, categories);
                                                });
    });
}

QString DraftItemSections::storeCategoryPlaceholder() const
{
    return storeCategoryIDs_.empty() ? QStringLiteral("No store categories synced")
                                     : QStringLiteral("Select store category");
}

// --- Rows ---------------------------------------------------------------------------------------

void DraftItemSections::rebuildRows(bool freshInputs)
{
    if (!opening_) return;
    const ListingEditorSnapshot snapshot = workingSnapshot();
    // The rows held now point into the current sources: keep them alive until the models took the new rows.
    const std::shared_ptr<const RowSources> previous = sources_;
    auto next = std::make_shared<RowSources>();
    if (previous && !freshInputs) {
        next->inputs = previous->inputs;
        next->refusals = previous->refusals;
    } else {
        next->refusals = std::make_shared<std::map<std::string, bool>>();
        next->inputs = std::make_shared<const Rules::SectionInputs>(
            Rules::makeSectionInputs({.draftID = opening_->draftID,
                                      .categoryEditMetadata = opening_->categoryEditMetadata,
                                      .textEntryPlaceholder = opening_->textEntryPlaceholder,
                                      .choicePlaceholder = opening_->choicePlaceholder,
                                      .highlightedFieldKeys = opening_->highlightedFieldKeys}));
    }
    const Rules::SectionInputs& inputs = *next->inputs;
    next->rules = Rules::conditionFieldRules(snapshot, inputs.categoryEditMetadata);
    Rules::ConditionSection condition = Rules::conditionSection(snapshot, inputs, next->rules);
    Rules::ItemSpecificsSection specifics = Rules::itemSpecificsSection(snapshot, inputs, next->rules);
    sources_ = next;
    showsConditionDescription_ = condition.showsDescription;
    const DraftCategoryEditMetadata& metadata = inputs.categoryEditMetadata;
    std::map<std::string, bool>& refusals = *next->refusals;
    const ConditionDrivenFieldRules& rules = next->rules;
    conditionRows_.update(itemSectionsModelRows(std::move(condition.rows), snapshot, rules, metadata, refusals));
    const std::set<std::string> tooLong = specifics.suggestedRows.empty() && specifics.customRows.empty()
                                              ? std::set<std::string>()
                                              : itemSectionsTooLongAspectNames(snapshot, metadata);
    specificRows_.update(itemSectionsRowsWithLengthNotes(
        itemSectionsModelRows(std::move(specifics.suggestedRows), snapshot, rules, metadata, refusals), tooLong));
    customRows_.update(itemSectionsRowsWithLengthNotes(
        itemSectionsModelRows(std::move(specifics.customRows), snapshot, rules, metadata, refusals), tooLong));
}

void DraftItemSections::writeRow(const Rules::FieldRow& row, const std::string& text)
{
    edit([&](ListingEditorSnapshot& snapshot) { Rules::setFieldRowValue(snapshot, row, text); });
}

void DraftItemSections::edit(const std::function<void(ListingEditorSnapshot&)>& change)
{
    if (!opening_) return;
    workingCopies_.editSavedDraftWorkingSnapshot(opening_->draftID, opening_->snapshot, change);
}

// --- Custom item specifics ----------------------------------------------------------------------

void DraftItemSections::addCustomItemSpecific()
{
    if (!opening_) return;
    CustomItemSpecificEditorContext context(opening_->draftID, opening_->snapshot, categoryEditMetadata(), std::nullopt,
                                            "", "");
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.customItemSpecificEditorContext = std::move(context); });
}

void DraftItemSections::editCustomItemSpecific(int row)
{
    if (!opening_ || row < 0 || row >= customRows_.count()) return;
    CustomItemSpecificEditorContext context = DraftEditorSmallControlRules::customItemSpecificEditContext(
        opening_->draftID, workingSnapshot(), opening_->snapshot, customRows_.field(row).title, categoryEditMetadata());
    context.editsOneSpelling = customRows_.field(row).editsOneSpelling;
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.customItemSpecificEditorContext = std::move(context); });
}

void DraftItemSections::removeCustomItemSpecific(int row)
{
    if (!opening_ || row < 0 || row >= customRows_.count()) return;
    const Rules::FieldRow& field = customRows_.field(row);
    customItemSpecifics_.deleteCustomItemSpecific(opening_->draftID, opening_->snapshot, field.title,
                                                  field.editsOneSpelling);
}

} // namespace quendral
