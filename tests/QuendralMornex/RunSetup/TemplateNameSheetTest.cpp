/*
 * Drives one TemplateNameSheet through its save and rename modes and checks what it shows, hands
 * on and announces. The fixture opens the sheet with actions that record their arguments and
 * answer with a flag the test controls, while the close handler counts notices. A test opens the
 * sheet, edits the name or pin, then confirms, cancels or closes it, and compares the recorded
 * calls and the count. Confirming passes the trimmed name to the action, and the action's answer
 * decides whether the sheet closes.
 */
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

RunSetupTemplateSaveContext saveContext(const std::string& initialName, bool initialIsPinned)
{
    // Title and message come from the caller in save mode, so the tests expect exactly these texts
    // back. The id isn't set here; tests read it from the returned context.
    return {.presetID = RunPresetID::generalItemIdentification,
            .title = "Save Draft Builder Template",
            .message = "Templates reopen Draft Builder setup.",
            .initialName = initialName,
            .initialIsPinned = initialIsPinned};
}

// One sheet whose actions record what they were handed and answer as told.
struct TemplateNameSheetTest : ::testing::Test {
    TemplateNameSheet sheet;
    struct SaveCall {
        std::string name;
        bool isPinned = false;
        // Lets a whole vector of recorded calls be compared at once, which checks count, order,
        // name and pin together.
        friend bool operator==(const SaveCall&, const SaveCall&) = default;
    };
    std::vector<SaveCall> saves;
    std::vector<std::string> renames;
    // Read when an action runs, not when the sheet opens, so a test can turn a refusal into an
    // acceptance between two confirms of one opening.
    bool actionTakes = true;
    // Goes up for an accepted confirm and for cancelling an open sheet. The presenter's own
    // close() and a swap of contexts leave it alone.
    int closeNotices = 0;

    void SetUp() override
    {
        // Set once per test and kept across openings: three accepted confirms in one test bring
        // the count to 3.
        sheet.setOnClose([this] { ++closeNotices; });
    }
    void openForSave(const RunSetupTemplateSaveContext& context)
    {
        sheet.openForSave(context, [this](const std::string& name, bool isPinned) {
            saves.push_back({name, isPinned});
            return actionTakes;
        });
    }
    void openForRename(const RunSetupTemplateRenameContext& context)
    {
        sheet.openForRename(context, [this](const std::string& name) {
            renames.push_back(name);
            return actionTakes;
        });
    }
};

TEST_F(TemplateNameSheetTest, EachModeShowsItsOwnTextsAndWidths)
{
    EXPECT_FALSE(sheet.isOpen());
    const RunSetupTemplateSaveContext context = saveContext("Coins Setup", true);
    openForSave(context);
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_FALSE(sheet.isRename());
    EXPECT_EQ(sheet.presentationID().toStdString(), context.id.uuidString());
    EXPECT_EQ(sheet.title(), "Save Draft Builder Template");
    EXPECT_EQ(sheet.message(), "Templates reopen Draft Builder setup.");
    EXPECT_EQ(sheet.confirmLabel(), "Save Template");
    EXPECT_EQ(sheet.minimumWidth(), 500);
    EXPECT_EQ(sheet.idealWidth(), 520);
    EXPECT_EQ(sheet.maximumContentWidth(), 520);
    EXPECT_EQ(sheet.name(), "Coins Setup");
    EXPECT_TRUE(sheet.isPinned());
    EXPECT_EQ(sheet.saveContext(), context);
    sheet.close();

    const RunSetupTemplateRenameContext rename{.templateID = Uuid::random(), .initialName = "Cards"};
    openForRename(rename);
    EXPECT_TRUE(sheet.isRename());
    EXPECT_EQ(sheet.title(), "Rename Template");
    EXPECT_EQ(sheet.message(), "Update the saved template name.");
    EXPECT_EQ(sheet.confirmLabel(), "Rename");
    EXPECT_EQ(sheet.minimumWidth(), 460);
    EXPECT_EQ(sheet.idealWidth(), 480);
    EXPECT_EQ(sheet.maximumContentWidth(), 480);
    EXPECT_EQ(sheet.name(), "Cards");
    EXPECT_EQ(sheet.renameContext(), rename);
    // The save context from the first opening must not linger once the sheet is in rename mode.
    EXPECT_EQ(sheet.saveContext(), std::nullopt);
}

TEST_F(TemplateNameSheetTest, BlankNamesCannotBeConfirmedInEitherMode)
{
    struct Case {
        const char* typed;
        bool canConfirm;
    };
    // Blank covers more than ASCII whitespace: the fourth case is a no-break space followed by an
    // em space. One letter is enough to confirm, and whitespace around a name doesn't prevent it.
    const Case cases[] = {
        {"", false}, {"   ", false}, {" \n\t\r\n ", false}, {"\u00A0\u2003", false}, {"A", true}, {"  Coins \n", true},
    };
    for (const bool rename : {false, true}) {
        if (rename) {
            openForRename({.templateID = Uuid::random(), .initialName = "Cards"});
        } else {
            openForSave(saveContext("Coins Setup", false));
        }
        for (const Case& c : cases) {
            sheet.setName(QString::fromUtf8(c.typed));
            EXPECT_EQ(sheet.canConfirm(), c.canConfirm) << (rename ? "rename: " : "save: ") << '"' << c.typed << '"';
            // Only the blank cases go on to confirm. Confirming "A" would call the action and
            // close the sheet, and the empty call lists checked at the end would no longer hold.
            if (!c.canConfirm) {
                EXPECT_FALSE(sheet.confirm());
                EXPECT_TRUE(sheet.isOpen());
            }
        }
        sheet.cancel();
    }
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(renames.empty());
}

TEST_F(TemplateNameSheetTest, ConfirmHandsOnTheTrimmedNameAndClosesWhenTheActionTakesIt)
{
    openForSave(saveContext("Coins Setup", true));
    // Leading space, newline and space and the trailing space and tab go; the two spaces between
    // "Trading" and "Cards" stay.
    sheet.setName(QStringLiteral(" \n Trading  Cards Setup \t"));
    sheet.setIsPinned(false);
    EXPECT_TRUE(sheet.confirm());
    EXPECT_EQ(saves, (std::vector<SaveCall>{{"Trading  Cards Setup", false}})) << "inner spaces stay, pin as switched";
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(closeNotices, 1);

    openForRename({.templateID = Uuid::random(), .initialName = "Cards"});
    EXPECT_TRUE(sheet.confirm()) << "the unchanged name may be confirmed: the action decides";
    openForRename({.templateID = Uuid::random(), .initialName = "Cards"});
    sheet.setName(QStringLiteral("  Sports  Cards  "));
    EXPECT_TRUE(sheet.confirm());
    EXPECT_EQ(renames, (std::vector<std::string>{"Cards", "Sports  Cards"}));
    EXPECT_FALSE(sheet.isOpen());
    // One notice from the save and two from the renames.
    EXPECT_EQ(closeNotices, 3);
}

TEST_F(TemplateNameSheetTest, ARefusedActionKeepsTheSheetOpenWithWhatWasTypedUntilItTakes)
{
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename" : "save");
        // Both passes share one fixture, so the records of the save pass have to go before the
        // rename pass counts its own.
        saves.clear();
        renames.clear();
        closeNotices = 0;
        actionTakes = false;
        if (rename) {
            openForRename({.templateID = Uuid::random(), .initialName = "Cards"});
        } else {
            openForSave(saveContext("Coins Setup", false));
        }
        // The trailing space tells two things apart: the sheet still holds "Graded Coins " after
        // the refusal, while the action receives "Graded Coins".
        sheet.setName(QStringLiteral("Graded Coins "));
        sheet.setIsPinned(true);
        EXPECT_FALSE(sheet.confirm());
        EXPECT_TRUE(sheet.isOpen());
        EXPECT_EQ(sheet.name(), "Graded Coins ");
        EXPECT_EQ(closeNotices, 0);

        actionTakes = true;
        EXPECT_TRUE(sheet.confirm()) << "a second confirm calls the action again";
        EXPECT_FALSE(sheet.isOpen());
        EXPECT_EQ(closeNotices, 1);
        if (rename) {
            // The refused call was recorded too, hence the same name twice. The pin set above
            // doesn't appear, because a rename action takes only a name.
            EXPECT_EQ(renames, (std::vector<std::string>{"Graded Coins", "Graded Coins"}));
        } else {
            EXPECT_EQ(saves, (std::vector<SaveCall>{{"Graded Coins", true}, {"Graded Coins", true}}));
        }
    }
}

TEST_F(TemplateNameSheetTest, CancelCallsNoActionAndThePresentersCloseSendsNoNotice)
{
    openForSave(saveContext("Coins Setup", false));
    sheet.setName(QStringLiteral("Something Else"));
    sheet.cancel();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(closeNotices, 1);
    sheet.cancel();
    EXPECT_EQ(closeNotices, 1) << "a closed sheet does not close again";

    openForRename({.templateID = Uuid::random(), .initialName = "Cards"});
    // close() is the presenter's way out: the sheet goes down but the count stays at 1 from the
    // earlier cancel.
    sheet.close();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(closeNotices, 1);
    EXPECT_FALSE(sheet.confirm()) << "a closed sheet confirms nothing";
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(renames.empty());
}

TEST_F(TemplateNameSheetTest, ANewContextStartsAfreshFromItsOwnValues)
{
    const RunSetupTemplateSaveContext first = saveContext("Coins Setup", false);
    openForSave(first);
    sheet.setName(QStringLiteral("Typed"));
    sheet.setIsPinned(true);
    sheet.cancel();

    const RunSetupTemplateSaveContext second = saveContext("Coins Setup Copy", true);
    openForSave(second);
    EXPECT_EQ(sheet.name(), "Coins Setup Copy");
    EXPECT_TRUE(sheet.isPinned());
    EXPECT_EQ(sheet.presentationID().toStdString(), second.id.uuidString());

    // Swapped for another context while open: that context's values, no close notice.
    sheet.setName(QStringLiteral("Typed again"));
    // The first context was edited and cancelled earlier. Opening it again shows "Coins Setup"
    // unpinned, so neither the old edits nor "Typed again" reach it.
    openForSave(first);
    EXPECT_EQ(sheet.name(), "Coins Setup");
    EXPECT_FALSE(sheet.isPinned());
    EXPECT_EQ(sheet.saveContext(), first);
    EXPECT_EQ(closeNotices, 1);
}

TEST_F(TemplateNameSheetTest, AnActionThatOpensTheSheetAgainLeavesTheNewOpeningUp)
{
    const RunSetupTemplateSaveContext next = saveContext("Next", false);
    sheet.openForSave(saveContext("Coins Setup", false), [this, &next](const std::string&, bool) {
        // The action reopens the sheet while confirm() is still running. Closing unconditionally
        // after the action returns true would take down the new opening, so the test expects it to
        // stay up with no close notice.
        openForSave(next);
        return true;
    });
    EXPECT_TRUE(sheet.confirm());
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.saveContext(), next);
    EXPECT_EQ(closeNotices, 0);
}

} // namespace
} // namespace quendral
