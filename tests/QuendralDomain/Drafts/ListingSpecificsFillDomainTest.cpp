#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

TEST(DraftSpecificsFillResultAlertContextTest, TitleAndMessageFollowTheCount)
{
    struct Case {
        std::string name;
        int count;
        std::string title;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Blue Vase", 1, "Specifics Filled", "Filled 1 blank item specific for Blue Vase."},
        {"Blue Vase", 4, "Specifics Filled", "Filled 4 blank item specifics for Blue Vase."},
        {"Blue Vase", 0, "No Specifics Filled", "No blank item specifics were updated for Blue Vase."},
        {"", 0, "No Specifics Filled", "No blank item specifics were updated for ."},
        // The name goes in as it stands.
        {"  \"Lamp\" ", 2, "Specifics Filled", "Filled 2 blank item specifics for   \"Lamp\" ."},
    };
    for (const Case& c : cases) {
        const DraftSpecificsFillResultAlertContext alert(c.name, c.count, Uuid::random());
        EXPECT_EQ(alert.title(), c.title) << c.count;
        EXPECT_EQ(alert.message(), c.message) << c.count;
    }
}

TEST(DraftSpecificsFillResultAlertContextTest, AlertsWithDifferentIdsDiffer)
{
    const Uuid id = Uuid::random();
    EXPECT_EQ(DraftSpecificsFillResultAlertContext("Blue Vase", 2, id),
              DraftSpecificsFillResultAlertContext("Blue Vase", 2, id));
    EXPECT_NE(DraftSpecificsFillResultAlertContext("Blue Vase", 2, id),
              DraftSpecificsFillResultAlertContext("Blue Vase", 2, Uuid::random()));
}

} // namespace
} // namespace quendral
