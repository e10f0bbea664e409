#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

std::vector<std::string> texts(const StoreMessages& messages)
{
    std::vector<std::string> out;
    for (const StoreMessage& message : messages.unread()) out.push_back(message.text);
    return out;
}

// Each source keeps its own: one clears only what it told, and two runs of
// one source side by side (two saves) keep one each.
TEST(StoreMessagesTest, EachSlotKeepsAndClearsOnlyItsOwn)
{
    StoreMessages messages;
    const MessageSlot saveB(MessageSource::draftSave, Uuid::random());
    const MessageSlot saveD(MessageSource::draftSave, Uuid::random());
    EXPECT_TRUE(messages.tell(MessageSource::listingsSync, "Authorize eBay OAuth for Live in Profile."));
    EXPECT_TRUE(messages.tell(saveB, "Failed to save drafts:\nGroup 2: Missing source image b.jpg."));
    EXPECT_TRUE(messages.tell(saveD, "Failed to save drafts:\nGroup 4: Missing source image d.jpg."));
    EXPECT_TRUE(messages.tell(MessageSource::ebaySignIn, "Failed to exchange eBay authorization code for Live."));

    // A clean end of another save, and of the photo rows, clears nothing of these.
    EXPECT_FALSE(messages.clear({MessageSource::draftSave, Uuid::random()}));
    EXPECT_FALSE(messages.clear(MessageSource::photoRows));
    EXPECT_EQ(messages.unread().size(), 4u);

    EXPECT_TRUE(messages.clear(saveB));
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Authorize eBay OAuth for Live in Profile.",
                                                         "Failed to save drafts:\nGroup 4: Missing source image d.jpg.",
                                                         "Failed to exchange eBay authorization code for Live."}));
    EXPECT_EQ(messages.newest(MessageSource::draftSave)->slot, saveD);
    EXPECT_EQ(messages.inSlot(saveB), nullptr);
}

TEST(StoreMessagesTest, ASlotToldAgainReplacesItsOwnAndGoesLastUnlessItTellsTheSame)
{
    StoreMessages messages;
    messages.tell(MessageSource::photoRows, "A group can include up to 24 photos.");
    messages.tell(MessageSource::photoImport, "photo.heic could not be read.");
    const Uuid first = messages.unread().front().id;
    EXPECT_FALSE(messages.tell(MessageSource::photoRows, "A group can include up to 24 photos."));
    EXPECT_EQ(messages.unread().front().id, first) << "the same words stay where they were, read once";

    EXPECT_TRUE(messages.tell(MessageSource::photoRows, "Only 2 photo(s) moved."));
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"photo.heic could not be read.", "Only 2 photo(s) moved."}));
}

TEST(StoreMessagesTest, ReadingOneLeavesTheRestInOrder)
{
    StoreMessages messages;
    messages.tell(MessageSource::draftDeletion, "Failed to delete draft: disk full");
    messages.tell(MessageSource::favoriteCategories, "Failed to save favorite categories: disk full");
    EXPECT_TRUE(messages.read(messages.unread().front().id));
    EXPECT_FALSE(messages.read(Uuid::random()));
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Failed to save favorite categories: disk full"}));
    EXPECT_TRUE(messages.clearAll());
    EXPECT_TRUE(messages.unread().empty());
}

// A change stored at once whose write lands later clears only what stood in
// its slot when it was made: never what the slot told since, never another's.
TEST(StoreMessagesTest, ALateLandingClearsOnlyWhatStoodInItsSlotWhenItsChangeWasMade)
{
    StoreMessages messages;
    const MessageSlot draft(MessageSource::draftEdits, Uuid::random());
    messages.tell(draft, "Failed to save draft changes: disk full");
    std::uint64_t mark = messages.mark(draft);
    messages.tell(MessageSource::draftEditor, "Enter a valid custom item specific name.");
    EXPECT_TRUE(messages.clearToldBefore(draft, mark));
    EXPECT_EQ(texts(messages), (std::vector<std::string>{"Enter a valid custom item specific name."}));

    mark = messages.mark(draft);
    messages.tell(draft, "Failed to save draft changes: the folder is read-only");
    EXPECT_FALSE(messages.clearToldBefore(draft, mark));
    EXPECT_EQ(messages.inSlot(draft)->text, "Failed to save draft changes: the folder is read-only");
}

TEST(StoreMessagesTest, RefusalsAndOperationsWithEntriesOfTheirOwnAreToldInTheAlertAlone)
{
    EXPECT_EQ(keeping(MessageSource::photoRows), MessageKeeping::alertOnly);
    EXPECT_EQ(keeping(MessageSource::listingsSync), MessageKeeping::alertOnly) << "its sync lock ends failed";
    EXPECT_EQ(keeping(MessageSource::draftSave), MessageKeeping::activityEntry);
    EXPECT_EQ(keeping(MessageSource::ebaySignIn), MessageKeeping::activityEntry);
    EXPECT_EQ(activityTitle(MessageSource::draftSave), "Draft Save");
}

} // namespace
} // namespace quendral
