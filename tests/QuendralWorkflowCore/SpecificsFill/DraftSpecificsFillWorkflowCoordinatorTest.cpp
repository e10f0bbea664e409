/*
 * Runs the fill workflow against a recording view and checks both its return value and the exact
 * order of its callbacks. Each workflow test builds a FakeView, passes its closures to execute
 * along with a fill lambda that returns a listing or throws, then compares the recorded strings.
 * The closures hold the view by reference, so it must outlive the call. The last two tests need no
 * view and call the message and naming functions directly.
 */
#include "QuendralWorkflowCore/SpecificsFill/DraftSpecificsFillWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

namespace Workflow = DraftSpecificsFillWorkflowCoordinator;
using Events = std::vector<std::string>;

/// Records every closure call in order.
struct FakeView {
    Events events;
    // Stays empty until a snapshot is applied, which lets a test tell "never applied" from
    // "applied with blank fields".
    std::optional<ListingEditorSnapshot> applied;
    // Keeps only the latest value, so a clear leaves no trace here; the event list is what proves
    // it took place.
    std::optional<DraftSpecificsFillResultAlertContext> alert;
    int fillCalls = 0;
};

// The fill closure is copied because the parameter ends with this function, while the view is
// captured by reference so the test can read it afterwards. The id maker returns a constant, which
// makes the alert's id comparable.
Workflow::Dependencies fakeView(FakeView& view, std::function<ListingBlankSpecificsFillResult()> fill)
{
    return {
        .fill =
            [&view, fill] {
                // Counted and recorded before the call, so a fill that throws still leaves its
                // "fill" event.
                ++view.fillCalls;
                view.events.push_back("fill");
                return fill();
            },
        .setInProgress = [&view](bool running) { view.events.push_back(running ? "busy" : "idle"); },
        .setStatusMessage = [&view](const std::string& text) { view.events.push_back("status: " + text); },
        .applySnapshot =
            [&view](const ListingEditorSnapshot& snapshot) {
                view.events.push_back("apply");
                view.applied = snapshot;
            },
        .setFillResultAlertContext =
            [&view](const std::optional<DraftSpecificsFillResultAlertContext>& context) {
                view.events.push_back(context ? "alert: " + context->message() : "alert cleared");
                view.alert = context;
            },
        .makeUuid = [] { return *Uuid::parse("0F4A7C1E-2B3D-4E5F-8A9B-0C1D2E3F4A5B"); },
    };
}

ListingBlankSpecificsFillResult filled(int count)
{
    ListingBlankSpecificsFillResult result;
    result.snapshot.title = "Robot Head";
    result.updatedFieldCount = count;
    return result;
}

const DraftSpecificsFillWorkflowRequest savedDraft{.displayName = "Robot Head",
                                                   .successSuffix = "Review and save the draft."};

TEST(DraftSpecificsFillWorkflowCoordinatorTest, SuccessAppliesTheListingAndReportsTheCount)
{
    FakeView view;
    EXPECT_TRUE(Workflow::execute(savedDraft, false, fakeView(view, [] { return filled(3); })));
    // Order is part of the contract: the busy state and the cleared alert come before the fill, so
    // an old alert does not stay up during a new run, and "idle" comes last. The request's suffix
    // appears in the status line but not in the alert.
    EXPECT_EQ(view.events, (Events{
                               "busy",
                               "status: Analyzing photos and filling blank item specifics...",
                               "alert cleared",
                               "fill",
                               "apply",
                               "alert: Filled 3 blank item specifics for Robot Head.",
                               "status: Filled 3 blank item specifics for Robot Head. Review and save the draft.",
                               "idle",
                           }));
    ASSERT_TRUE(view.applied);
    EXPECT_EQ(view.applied->title, "Robot Head");
    ASSERT_TRUE(view.alert);
    EXPECT_EQ(view.alert->id, *Uuid::parse("0F4A7C1E-2B3D-4E5F-8A9B-0C1D2E3F4A5B"));
    EXPECT_EQ(view.alert->updatedFieldCount, 3);

    // Nothing filled still sets the alert with a count of 0; the message drops the suffix.
    FakeView none;
    // The return value is true even with no field filled: it says that the run took place, not
    // that anything changed.
    EXPECT_TRUE(Workflow::execute(savedDraft, false, fakeView(none, [] { return filled(0); })));
    ASSERT_TRUE(none.alert);
    EXPECT_EQ(none.alert->updatedFieldCount, 0);
    // Index 6 is the status after "apply" (4) and the alert (5), so this also relies on a count of
    // 0 taking the same eight steps as the run above.
    EXPECT_EQ(none.events[6], "status: No blank item specifics changed for Robot Head.");
}

TEST(DraftSpecificsFillWorkflowCoordinatorTest, FailureIsToldOnceOnTheStatusLineAndLeavesTheEditorAlone)
{
    FakeView view;
    // The return type is spelled out because a lambda that only throws deduces void, which would
    // not convert to the std::function that fakeView takes. A failed fill also returns true, since
    // the run was started.
    EXPECT_TRUE(Workflow::execute(savedDraft, false, fakeView(view, []() -> ListingBlankSpecificsFillResult {
                                      throw OpenAIItemIdentifierError::checkRefused(
                                          "Add OpenAI API Key in Profile before filling blank item specifics.");
                                  })));
    // No "apply" and no second alert event follow "fill", yet "idle" still does; without it the
    // view would stay busy after an error.
    EXPECT_EQ(view.events,
              (Events{
                  "busy",
                  "status: Analyzing photos and filling blank item specifics...",
                  "alert cleared",
                  "fill",
                  "status: Fill blank specifics failed: Add OpenAI API Key in Profile before filling blank item "
                  "specifics.",
                  "idle",
              }));
    EXPECT_FALSE(view.applied);
    EXPECT_FALSE(view.alert);

    FakeView odd;
    // An int is not a std::exception, so it has no message to show and the general text is used.
    // Index 4 is the event right after "fill".
    Workflow::execute(savedDraft, false, fakeView(odd, []() -> ListingBlankSpecificsFillResult { throw 42; }));
    EXPECT_EQ(odd.events[4], "status: Fill blank specifics failed: An unknown error occurred.");
}

TEST(DraftSpecificsFillWorkflowCoordinatorTest, ASecondRequestWhileOneRunsDoesNothing)
{
    FakeView view;
    // The second argument says a run is already in progress. Not even "idle" may be recorded, as
    // that would end the busy state of the run still going.
    EXPECT_FALSE(Workflow::execute(savedDraft, true, fakeView(view, [] { return filled(1); })));
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(view.fillCalls, 0);
}

TEST(DraftSpecificsFillWorkflowCoordinatorTest, SuccessMessages)
{
    // A count of 1 takes the singular "specific", 2 the plural, and 0 a different sentence without
    // the suffix.
    EXPECT_EQ(Workflow::successMessage(1, "Lamp", "Review and save or publish."),
              "Filled 1 blank item specific for Lamp. Review and save or publish.");
    EXPECT_EQ(Workflow::successMessage(2, "Lamp", "Review and save or publish."),
              "Filled 2 blank item specifics for Lamp. Review and save or publish.");
    EXPECT_EQ(Workflow::successMessage(0, "Lamp", "Review and save or publish."),
              "No blank item specifics changed for Lamp.");
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(DraftSpecificsFillWorkflowCoordinatorTest, TheDraftIsNamedByItsTitleAsItStandsElseByItsIdentifiedItem)
{
    struct Case {
        std::string title;
        std::string fallback;
        std::string expected;
    };
    // Whitespace counts only when deciding whether the title is blank; the chosen text is returned
    // untrimmed. So "  Brass Desk Lamp " keeps its spaces, " \n\t" gives way to the fallback, and
    // two empty strings give an empty name.
    const std::vector<Case> cases = {
        {"Brass Desk Lamp", "brass lamp", "Brass Desk Lamp"},
        {"  Brass Desk Lamp ", "brass lamp", "  Brass Desk Lamp "},
        {" \n\t", "brass lamp", "brass lamp"},
        {"", " brass lamp ", " brass lamp "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ListingEditorSnapshot snapshot;
        snapshot.title = c.title;
        EXPECT_EQ(DraftSpecificsFillWorkflowCoordinator::displayName(snapshot, c.fallback), c.expected) << c.title;
    }
}

} // namespace
} // namespace quendral
