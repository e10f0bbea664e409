// The live listing editor's category card: the store category options worked
// out once per account snapshot, and the store category binding over the
// session's working snapshot (labels shown, ids stored, clearing removes).

#include "QuendralMornex/SellerListings/ActiveListingCategorySection.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral {
namespace {

// Without a parent the category is top-level; with one it is a child: category("11", "Shirts",
// "1") is shown as "Clothing > Shirts".
EbayStoreCategorySummary category(std::string id, std::string name, std::optional<std::string> parent = std::nullopt)
{
    return {.categoryID = std::move(id), .name = std::move(name), .parentCategoryID = std::move(parent)};
}

// Built to hold the awkward cases: "1" has children and so is not itself offered, "11" and "13"
// give the same label, and "ab7" has letters so that ids can be matched in another case.
const std::vector<EbayStoreCategorySummary> synced = {
    category("1", "Clothing"),     category("11", "Shirts", "1"), category("12", "Hats", "1"),
    category("13", "Shirts", "1"), category("ab7", "Toys"),
};

struct ActiveListingCategorySectionTest : ::testing::Test {
    Uuid draftID = Uuid::random();
    ListingEditorSnapshot loaded;
    std::map<Uuid, ListingEditorSnapshot> workingSnapshots;
    // The two callbacks stand in for the working copies: a draft without an entry reads as the
    // fallback it was given, and a write replaces the whole entry. They capture the fixture, and
    // the map is declared before the section so that it outlives it.
    ActiveListingCategorySection section{
        {.read =
             [this](const Uuid& id, const ListingEditorSnapshot& fallback) {
                 const auto found = workingSnapshots.find(id);
                 return found == workingSnapshots.end() ? fallback : found->second;
             },
         .write = [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                         const ListingEditorSnapshot&) { workingSnapshots[id] = snapshot; }}};

    ActiveListingCategorySectionTest() { loaded.categoryPath = "Collectibles > Lamps"; }

    void openWithStored(std::optional<std::string> storeCategoryID)
    {
        if (storeCategoryID) {
            loaded.fieldValuesByName[std::string(EbayDraftPublishFieldKey::storeCategoryID)] = *storeCategoryID;
        }
        section.open(draftID, loaded);
    }
    // Reads through the same fallback as the section. An empty optional means the entry is absent,
    // which is not the same as an entry holding "".
    std::optional<std::string> storedID() const
    {
        const auto found = workingSnapshots.find(draftID);
        const ListingEditorSnapshot& snapshot = found == workingSnapshots.end() ? loaded : found->second;
        const auto value = snapshot.fieldValuesByName.find(std::string(EbayDraftPublishFieldKey::storeCategoryID));
        if (value == snapshot.fieldValuesByName.end()) return std::nullopt;
        return value->second;
    }
};

TEST_F(ActiveListingCategorySectionTest, OptionsAreWorkedOutOncePerAccountSnapshot)
{
    QSignalSpy options(&section, &ActiveListingCategorySection::optionsChanged);
    section.setStoreCategories(synced);
    section.setStoreCategories(synced);
    EXPECT_EQ(options.count(), 1);
    // Taken as a baseline after the first snapshot, so the test counts only what the rename adds.
    const int computations = section.options().computationCount();

    auto renamed = synced;
    // Index 2 is id "12", so "Clothing > Hats" becomes "Clothing > Caps" and now sorts before the
    // Shirts.
    renamed[2].name = "Caps";
    section.setStoreCategories(renamed);
    EXPECT_EQ(section.options().computationCount(), computations + 1);
    // Leaves only, by label; the dropdown shows a repeated label once.
    EXPECT_EQ(section.storeCategoryLabels(),
              QStringList({QStringLiteral("Clothing > Caps"), QStringLiteral("Clothing > Shirts"),
                           QStringLiteral("Clothing > Shirts"), QStringLiteral("Toys")}));
}

TEST_F(ActiveListingCategorySectionTest, TheCardShowsTheCategoryPathAndTheStoreCategoryLabel)
{
    section.setStoreCategories(synced);
    struct Case {
        std::optional<std::string> stored;
        QString shown;
    };
    // "AB7" finds the category synced as "ab7", yet the stored text keeps its own case. "99"
    // matches nothing and is shown with its id rather than as blank.
    for (const Case& c : std::vector<Case>{
             {std::nullopt, ""},
             {"12", "Clothing > Hats"},
             {"AB7", "Toys"},
             {"99", "Unavailable store category [99]"},
         }) {
        // openWithStored adds an entry but never removes one, so both places are emptied to keep
        // one case's id out of the next.
        loaded.fieldValuesByName.clear();
        workingSnapshots.clear();
        openWithStored(c.stored);
        EXPECT_EQ(section.categoryPath(), QStringLiteral("Collectibles > Lamps"));
        EXPECT_EQ(section.storeCategory(), c.shown) << c.stored.value_or("<none>");
        EXPECT_EQ(storedID(), c.stored) << "showing never writes";
    }
    EXPECT_EQ(section.storeCategoryPlaceholder(), QStringLiteral("Select store category"));
}

TEST_F(ActiveListingCategorySectionTest, ChoosingStoresTheIdAndClearingRemovesTheEntry)
{
    section.setStoreCategories(synced);
    // Starts from an id the account does not have, which a choice must be able to replace.
    openWithStored("99");

    section.setStoreCategory(QStringLiteral("Clothing > Hats"));
    EXPECT_EQ(storedID(), "12");
    EXPECT_EQ(section.storeCategory(), QStringLiteral("Clothing > Hats"));

    // Two leaves share a label: the first id offered is stored.
    section.setStoreCategory(QStringLiteral("Clothing > Shirts"));
    EXPECT_EQ(storedID(), "11");

    // Free text is never stored.
    section.setStoreCategory(QStringLiteral("Something typed"));
    // The text is not just ignored: it takes away the "11" stored by the step before.
    EXPECT_EQ(storedID(), std::nullopt);

    // Stores an id first, so that the clearing has an entry to remove.
    section.setStoreCategory(QStringLiteral("Toys"));
    section.setStoreCategory(QString());
    EXPECT_EQ(storedID(), std::nullopt);
}

TEST_F(ActiveListingCategorySectionTest, WithoutSyncedCategoriesAStoredIdIsShownAndCanBeCleared)
{
    section.setStoreCategories({});
    openWithStored("55");
    EXPECT_FALSE(section.hasStoreCategoryOptions());
    EXPECT_EQ(section.storeCategoryPlaceholder(), QStringLiteral("No store categories synced"));
    EXPECT_EQ(section.storeCategory(), QStringLiteral("Unavailable store category [55]"));
    // Clearing must not depend on there being options, or a listing would be stuck with an id it
    // can no longer choose.
    section.setStoreCategory(QString());
    EXPECT_EQ(storedID(), std::nullopt);
}

} // namespace
} // namespace quendral
