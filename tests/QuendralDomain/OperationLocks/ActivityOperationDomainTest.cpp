#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

const Uuid draftA = *Uuid::parse("0B0E7F0C-7E1A-4B1E-9F00-00000000000A");
const Uuid draftB = *Uuid::parse("0B0E7F0C-7E1A-4B1E-9F00-00000000000B");

struct NamedScope {
    std::string name;
    AppOperationScope scope;
};

// The columns of the blocking matrix; the per-draft scopes appear with both ids
// so that "same id" and "other id" are both asked.
std::vector<NamedScope> askedScopes()
{
    return {
        {"savedDraft(a)", AppOperationScope::savedDraft(draftA)},
        {"savedDraft(b)", AppOperationScope::savedDraft(draftB)},
        {"postRunDraft(a)", AppOperationScope::postRunDraft(draftA)},
        {"postRunDraft(b)", AppOperationScope::postRunDraft(draftB)},
        {"app", AppOperationScope::app()},
        {"workspace", AppOperationScope::workspace()},
        {"sellerActiveListings", AppOperationScope::sellerActiveListings()},
        {"accountSheet", AppOperationScope::accountSheet()},
    };
}

TEST(AppOperationScopeTest, BlocksFollowsTheWholeMatrix)
{
    // Rows: the lock's scope (per-draft locks carry id a). Columns as askedScopes().
    struct Row {
        NamedScope lock;
        std::vector<bool> blocks;
    };
    const std::vector<Row> matrix = {
        {{"savedDraft(a)", AppOperationScope::savedDraft(draftA)},
         {true, false, false, false, false, false, false, false}},
        {{"postRunDraft(a)", AppOperationScope::postRunDraft(draftA)},
         {false, false, true, false, false, false, false, false}},
        {{"app", AppOperationScope::app()}, {true, true, true, true, true, true, true, true}},
        {{"workspace", AppOperationScope::workspace()}, {false, false, false, false, false, true, true, false}},
        {{"sellerActiveListings", AppOperationScope::sellerActiveListings()},
         {false, false, false, false, false, false, true, false}},
        {{"accountSheet", AppOperationScope::accountSheet()}, {false, false, false, false, false, false, false, true}},
    };
    const auto columns = askedScopes();
    for (const Row& row : matrix) {
        ASSERT_EQ(row.blocks.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(row.lock.scope.blocks(columns[i].scope), row.blocks[i])
                << row.lock.name << " blocks " << columns[i].name;
        }
    }
}

TEST(AppOperationScopeTest, EqualityComparesTheIdOnlyForPerDraftScopes)
{
    EXPECT_EQ(AppOperationScope::savedDraft(draftA), AppOperationScope::savedDraft(draftA));
    EXPECT_NE(AppOperationScope::savedDraft(draftA), AppOperationScope::savedDraft(draftB));
    EXPECT_NE(AppOperationScope::savedDraft(draftA), AppOperationScope::postRunDraft(draftA));
    // A stray id on a place without one does not make two equal places differ.
    AppOperationScope workspaceWithStrayID = AppOperationScope::workspace();
    workspaceWithStrayID.entityID = draftA;
    EXPECT_EQ(workspaceWithStrayID, AppOperationScope::workspace());
    EXPECT_TRUE(workspaceWithStrayID.blocks(AppOperationScope::workspace()));
}

TEST(AppOperationStatusTest, ActiveAndAttentionFlags)
{
    struct Case {
        AppOperationStatus status;
        bool active;
        bool attention;
    };
    const std::vector<Case> cases = {
        {AppOperationStatus::running(), true, false},
        {AppOperationStatus::cancelRequested(), true, false},
        {AppOperationStatus::succeeded(), false, false},
        {AppOperationStatus::failed(""), false, true},
        {AppOperationStatus::failed("Listing rejected."), false, true},
        {AppOperationStatus::canceled(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status.isActive(), c.active) << static_cast<int>(c.status.kind);
        EXPECT_EQ(c.status.needsAttention(), c.attention) << static_cast<int>(c.status.kind);
        AppOperationLock lock;
        lock.status = c.status;
        EXPECT_EQ(lock.isActive(), c.active);
        EXPECT_EQ(lock.needsAttention(), c.attention);
    }
}

TEST(AppOperationStatusTest, FailedStatusesCompareByMessage)
{
    EXPECT_EQ(AppOperationStatus::failed("a"), AppOperationStatus::failed("a"));
    EXPECT_NE(AppOperationStatus::failed("a"), AppOperationStatus::failed("b"));
    EXPECT_NE(AppOperationStatus::failed(""), AppOperationStatus::canceled());
    EXPECT_EQ(AppOperationStatus::running(), AppOperationStatus::running());
}

} // namespace
} // namespace quendral
