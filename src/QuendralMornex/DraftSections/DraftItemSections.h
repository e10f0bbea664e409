#pragma once
// The backend of the listing editor's upper sections for one open draft (a
// saved draft, a draft-queue row, a live listing under edit): the draft's
// metadata with its comps and sold listings, the title and SKU, the eBay
// category with its change action and the store category, the item specifics
// in Required / Recommended / Optional / Custom groups, the condition with its
// descriptors or its description, and the description.
//
// Like the pricing and shipping sections it keeps nothing of its own: every
// value is read from the draft's working snapshot (DraftWorkingCopies) and
// every write reads it again, changes one field through DraftFields' rules and
// hands the whole snapshot back, which queues a saved draft's autosave. What
// is only shown is never written: a stored title over 80 characters stays as
// it is until the seller edits the title.
//
// The field rows are three DraftFieldRowsModels, rebuilt after each change of
// the working copy; the rows that stay are updated in place. A change that
// moves the draft to another category, by whatever road, brings that
// category's fields, lists and conditions into the rows at once.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftSections/DraftFieldRowsModel.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"

namespace quendral {

class AppStore;
class CustomItemSpecifics;
class DraftWorkingCopies;
class MainViewState;

class DraftItemSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An editor's host owns its item sections.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)

    // Draft metadata (saved drafts and queue rows: the run result of their build).
    Q_PROPERTY(bool showsMetadata READ showsMetadata NOTIFY changed)
    Q_PROPERTY(QString identificationConfidence READ identificationConfidence NOTIFY changed)
    Q_PROPERTY(QString conditionConfidence READ conditionConfidence NOTIFY changed)
    Q_PROPERTY(QString conditionEvidence READ conditionEvidence NOTIFY changed)
    Q_PROPERTY(QString identifiedItem READ identifiedItem NOTIFY changed)
    Q_PROPERTY(bool canViewCompsUsed READ canViewCompsUsed NOTIFY changed)
    Q_PROPERTY(bool canVerifySoldListings READ canVerifySoldListings NOTIFY changed)
    Q_PROPERTY(QString soldListingsActionTitle READ soldListingsActionTitle CONSTANT)

    // Title and SKU.
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString sku READ sku WRITE setSku NOTIFY skuChanged)
    Q_PROPERTY(int titleMaxLength READ titleMaxLength CONSTANT)
    Q_PROPERTY(int skuMaxLength READ skuMaxLength CONSTANT)

    // Description.
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(int descriptionMaxLength READ descriptionMaxLength NOTIFY changed)
    /// The note under the description while the upload refuses its length; empty otherwise.
    Q_PROPERTY(QString descriptionRefusal READ descriptionRefusal NOTIFY descriptionChanged)

    // Category.
    Q_PROPERTY(QString categoryPath READ categoryPath NOTIFY categoryChanged)
    Q_PROPERTY(
        bool isCategoryActionDisabled READ isCategoryActionDisabled WRITE setCategoryActionDisabled NOTIFY changed)
    /// The label of the stored store category; writing a label stores its id.
    Q_PROPERTY(QString storeCategory READ storeCategory WRITE setStoreCategory NOTIFY categoryChanged)
    Q_PROPERTY(QStringList storeCategoryLabels READ storeCategoryLabels NOTIFY changed)
    Q_PROPERTY(QString storeCategoryPlaceholder READ storeCategoryPlaceholder NOTIFY changed)

    // Item specifics.
    Q_PROPERTY(quendral::DraftFieldRowsModel* specificRows READ specificRows CONSTANT)
    Q_PROPERTY(quendral::DraftFieldRowsModel* customRows READ customRows CONSTANT)
    Q_PROPERTY(bool hasSuggestedFields READ hasSuggestedFields NOTIFY fieldRowsChanged)

    // Condition.
    Q_PROPERTY(quendral::DraftFieldRowsModel* conditionRows READ conditionRows CONSTANT)
    Q_PROPERTY(bool showsConditionDescription READ showsConditionDescription NOTIFY fieldRowsChanged)
    Q_PROPERTY(QString conditionDescription READ conditionDescription WRITE setConditionDescription NOTIFY
                   conditionDescriptionChanged)
    Q_PROPERTY(int conditionDescriptionMaxLength READ conditionDescriptionMaxLength CONSTANT)
    /// The note under the condition description while the upload refuses its length; empty otherwise.
    Q_PROPERTY(QString conditionDescriptionRefusal READ conditionDescriptionRefusal NOTIFY conditionDescriptionChanged)

public:
    /// What a host hands the sections for one draft or listing.
    struct Opening {
        Uuid draftID;
        /// The snapshot while the working copies hold none for the id.
        ListingEditorSnapshot snapshot;
        /// The category's fields and conditions (the store's, passed in by the host).
        DraftCategoryEditMetadata categoryEditMetadata;
        /// "Enter value" / "Select value" in the draft editors, empty in the live listing editor.
        std::string textEntryPlaceholder = std::string(DraftItemSectionRules::draftTextEntryPlaceholder);
        std::string choicePlaceholder = std::string(DraftItemSectionRules::draftChoicePlaceholder);
        /// Normalised keys of fields just filled in; their rows show "Filled".
        std::set<std::string> highlightedFieldKeys;
        int descriptionMaxLength = DraftItemSectionRules::draftDescriptionMaxLength;
    };

    /// Everything passed in outlives the sections.
    DraftItemSections(AppStore& store, DraftWorkingCopies& workingCopies, MainViewState& viewState,
                      CustomItemSpecifics& customItemSpecifics, QObject* parent = nullptr);
    ~DraftItemSections() override;

    void open(Opening opening);
    /// A saved draft or queue row by id, as the draft editors place the
    /// sections: the category's metadata from the stored field catalog, or
    /// fetched from eBay when the catalog lacks the category. False for an id
    /// that names neither.
    Q_INVOKABLE bool openDraft(const QString& draftID);
    Q_INVOKABLE void close();
    bool isOpen() const { return opening_.has_value(); }
    /// True while the category's metadata is being fetched.
    bool isLoadingCategoryMetadata() const { return loadingCategoryID_.has_value(); }

    ListingEditorSnapshot workingSnapshot() const;
    const DraftCategoryEditMetadata& categoryEditMetadata() const;

    bool showsMetadata() const;
    QString identificationConfidence() const;
    QString conditionConfidence() const;
    QString conditionEvidence() const;
    QString identifiedItem() const;
    bool canViewCompsUsed() const;
    bool canVerifySoldListings() const;
    static QString soldListingsActionTitle();
    /// Presents the comps of the draft's last build.
    Q_INVOKABLE void viewCompsUsed();
    /// Opens eBay's sold listings for the item in the browser.
    Q_INVOKABLE void verifySoldListings();

    QString title() const;
    void setTitle(const QString& text);
    QString sku() const;
    void setSku(const QString& text);
    static int titleMaxLength() { return DraftItemSectionRules::titleMaxLength; }
    static int skuMaxLength() { return DraftItemSectionRules::skuMaxLength; }

    QString description() const;
    void setDescription(const QString& text);
    int descriptionMaxLength() const;
    QString descriptionRefusal() const;

    QString categoryPath() const;
    bool isCategoryActionDisabled() const { return categoryActionDisabled_; }
    void setCategoryActionDisabled(bool disabled);
    /// "Change": the host runs the category change.
    Q_INVOKABLE void requestCategoryChange();
    QString storeCategory() const;
    void setStoreCategory(const QString& text);
    QStringList storeCategoryLabels() const { return storeCategoryLabels_; }
    QString storeCategoryPlaceholder() const;

    DraftFieldRowsModel* specificRows() { return &specificRows_; }
    DraftFieldRowsModel* customRows() { return &customRows_; }
    DraftFieldRowsModel* conditionRows() { return &conditionRows_; }
    bool hasSuggestedFields() const { return specificRows_.count() > 0; }
    bool showsConditionDescription() const { return showsConditionDescription_; }
    QString conditionDescription() const;
    void setConditionDescription(const QString& text);
    static int conditionDescriptionMaxLength() { return DraftItemSectionRules::conditionDescriptionMaxLength; }
    QString conditionDescriptionRefusal() const;

    /// Opens the custom item specific sheet to add one.
    Q_INVOKABLE void addCustomItemSpecific();
    /// Opens the sheet for the custom row: its name and stored value.
    Q_INVOKABLE void editCustomItemSpecific(int row);
    /// Removes the custom row's name and every value stored under its key, at once.
    Q_INVOKABLE void removeCustomItemSpecific(int row);

    QString draftIDText() const;

signals:
    /// Anything the sections show other than what the working copy alone moves may have changed.
    void changed();
    // What an edit of the working copy moves, each announced only when its value did: a key
    // typed into the title tells the title's field alone, not every section's bindings.
    void titleChanged();
    void skuChanged();
    void descriptionChanged();
    void conditionDescriptionChanged();
    /// The eBay category's path or the store category.
    void categoryChanged();
    /// Whether there are suggested fields, and whether the condition takes a description.
    void fieldRowsChanged();
    /// The seller pressed "Change" on the eBay category.
    void categoryChangeRequested(const QString& draftID);

private:
    /// The row rules' inputs and the condition rules they were built with; the rows point into them.
    struct RowSources {
        /// Shared by every build until the host's inputs change, so the rows' allowed values keep their address.
        std::shared_ptr<const DraftItemSectionRules::SectionInputs> inputs;
        ConditionDrivenFieldRules rules;
        /// Whether readiness's rule refuses a field's value, by field key and
        /// value, kept as long as the inputs: a keystroke in one row reads no
        /// other row's long list of values again.
        std::shared_ptr<std::map<std::string, bool>> refusals;
    };

    const SavedListingDraft* savedDraft() const;
    /// The build the metadata describes: a saved draft's, else a queue row's in the store.
    const RowRunResult* metadataRunResult() const;
    std::vector<EbayStoreCategorySummary> storeCategories() const;
    void refreshStoreCategoryOptions();
    /// `freshInputs`: the host's inputs changed since the last build.
    void rebuildRows(bool freshInputs = false);
    void edit(const std::function<void(ListingEditorSnapshot&)>& change);
    void writeRow(const DraftItemSectionRules::FieldRow& row, const std::string& text);
    void fetchCategoryMetadataIfMissing();
    /// When the working snapshot's category is no longer the one the rows
    /// were built for: the new category's metadata, the rows rebuilt over it
    /// and every value announced. False when the category stayed.
    bool followCategoryChange();
    std::optional<Url> soldListingsURL() const;

    /// The values an edit of the working copy can move, read from one snapshot.
    struct EditedValues {
        QString title;
        QString sku;
        QString description;
        QString conditionDescription;
        QString categoryPath;
        QString storeCategory;
        bool hasSuggestedFields = false;
        bool showsConditionDescription = true;
    };
    EditedValues editedValues() const;
    /// Everything may have moved: every signal goes out.
    void announceAll();
    /// The working copy changed: only the values it moved are announced.
    void announceEdit();

    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    MainViewState& viewState_;
    CustomItemSpecifics& customItemSpecifics_;
    std::optional<Opening> opening_;
    std::shared_ptr<const RowSources> sources_;
    DraftFieldRowsModel specificRows_;
    DraftFieldRowsModel customRows_;
    DraftFieldRowsModel conditionRows_;
    bool showsConditionDescription_ = true;
    bool categoryActionDisabled_ = false;
    std::vector<std::string> storeCategoryIDs_;
    QStringList storeCategoryLabels_;
    std::optional<std::string> loadingCategoryID_;
    /// The category (trimmed id) the opening's metadata belongs to.
    std::string metadataCategoryID_;
    /// What the edit signals last announced.
    EditedValues announced_;
};

} // namespace quendral
