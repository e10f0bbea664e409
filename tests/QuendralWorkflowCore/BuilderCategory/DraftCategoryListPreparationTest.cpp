#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

struct CountedPreparation {
    std::size_t size = 0;
};

TEST(DraftCategoryListPreparationTest, PreparedOncePerListWhileItLives)
{
    int builds = 0;
    const auto build = [&](const std::vector<EbayCategoryOption>& list) {
        ++builds;
        return CountedPreparation{list.size()};
    };
    auto first = std::make_shared<const std::vector<EbayCategoryOption>>(std::vector<EbayCategoryOption>{{"1", "A"}});
    const auto a = preparedForCategoryList<CountedPreparation>(first, build);
    const auto b = preparedForCategoryList<CountedPreparation>(first, build);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(a, b);

    // An equal list that is another list is prepared for itself.
    auto second = std::make_shared<const std::vector<EbayCategoryOption>>(*first);
    EXPECT_NE(preparedForCategoryList<CountedPreparation>(second, build), a);
    EXPECT_EQ(builds, 2);

    // A list that died and whose memory is reused is never mistaken for the old one.
    first.reset();
    auto third = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{{"1", "A"}, {"2", "B"}});
    EXPECT_EQ(preparedForCategoryList<CountedPreparation>(third, build)->size, 2u);
    EXPECT_EQ(preparedForCategoryList<CountedPreparation>(nullptr, build)->size, 0u);
}

TEST(DraftCategoryListPreparationTest, TheLeafFileHandleIsPreparedOncePerReading)
{
    test_support::ScratchFolder folder;
    const auto file = folder.path() / "ebay-us-category-paths.txt";
    files::writeAtomically(file, std::string("# category_tree_id: 0\n1\tToys \\ Figures\n2\tBooks\n"));
    const EbayLeafCategoryFile leaves(file);
    const auto first = DraftBuilderCategorySelectionCoordinator::preparedAvailableCategories(leaves.categories());
    const auto again = DraftBuilderCategorySelectionCoordinator::preparedAvailableCategories(leaves.categories());
    EXPECT_EQ(first, again) << "the handle's list is the same until the file changes";
    EXPECT_EQ(first->cleanedCategoryOptions().size(), 2u);
}

} // namespace
} // namespace quendral
