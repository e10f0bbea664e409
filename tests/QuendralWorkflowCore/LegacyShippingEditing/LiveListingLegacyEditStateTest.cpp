#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyEditState.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral {
namespace {

namespace State = LiveListingLegacyEditState;
namespace Key = EbayDraftPublishFieldKey;

ListingEditorSnapshot snapshotWith(std::map<std::string, std::string> fields)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = std::move(fields);
    return snapshot;
}

std::string field(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    return found == snapshot.fieldValuesByName.end() ? "<absent>" : found->second;
}

TradingShippingDetailsSnapshot flatDetails(std::string code, std::string cost)
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    TradingShippingServiceEntry entry;
    entry.serviceCode = std::move(code);
    entry.cost = std::move(cost);
    entry.freeShipping = false;
    entry.priority = 1;
    details.domesticServices.push_back(entry);
    return details;
}

TEST(LiveListingLegacyEditStateTest, AWriteKeepsACopyOnlyWhileItDiffersFromTheLoadedDetailsAndAlwaysMirrors)
{
    const auto loaded = flatDetails("USPSGround", "5.00");
    const auto staleFields = snapshotWith({{std::string(Key::legacyShippingServiceCode), "Old"}});

    auto changed = loaded;
    changed.domesticServices[0].cost = " 7.25 ";
    const auto edited = State::legacyShippingWrite(changed, loaded, staleFields);
    ASSERT_TRUE(edited.workingCopy);
    EXPECT_EQ(edited.workingCopy->domesticServices[0].cost, "7.25") << "stored normalised";
    EXPECT_EQ(field(edited.workingSnapshot, Key::legacyShippingCost), "7.25");
    EXPECT_EQ(field(edited.workingSnapshot, Key::legacyShippingServiceCode), "USPSGround");
    EXPECT_EQ(field(edited.workingSnapshot, Key::legacyShippingRateType), "flat");
    EXPECT_EQ(field(edited.workingSnapshot, Key::legacyFreeShipping), "false");

    auto backAgain = loaded;
    backAgain.domesticServices[0].serviceCode = "  USPSGround\n";
    const auto reverted = State::legacyShippingWrite(backAgain, loaded, staleFields);
    EXPECT_FALSE(reverted.workingCopy) << "equal to the loaded details after normalisation";
    EXPECT_EQ(field(reverted.workingSnapshot, Key::legacyShippingServiceCode), "USPSGround") << "still mirrored";

    const auto emptied = State::legacyShippingWrite(TradingShippingDetailsSnapshot{}, loaded, staleFields);
    EXPECT_FALSE(emptied.workingCopy);
    EXPECT_EQ(emptied.workingSnapshot, staleFields) << "nothing to mirror: the fields stay";

    const auto withoutLoaded = State::legacyShippingWrite(loaded, std::nullopt, {});
    EXPECT_TRUE(withoutLoaded.workingCopy) << "a listing loaded without details keeps any real change";
}

TEST(LiveListingLegacyEditStateTest, MirroringACalculatedOrFreeServiceWritesTheCostAccordingly)
{
    auto calculated = flatDetails("UPSGround", "9");
    calculated.shippingType = "CalculatedDomesticFlatInternational";
    const auto withCost = snapshotWith({{std::string(Key::legacyShippingCost), "9"}});
    EXPECT_EQ(
        field(State::legacyShippingWrite(calculated, std::nullopt, withCost).workingSnapshot, Key::legacyShippingCost),
        "<absent>");

    auto free = flatDetails("USPSGround", "4");
    free.domesticServices[0].freeShipping = true;
    const auto freeSnapshot = State::legacyShippingWrite(free, std::nullopt, {}).workingSnapshot;
    EXPECT_EQ(field(freeSnapshot, Key::legacyShippingCost), "0");
    EXPECT_EQ(field(freeSnapshot, Key::legacyFreeShipping), "true");
}

TEST(LiveListingLegacyEditStateTest, TheEditableReturnPolicyFallsBackOnTheReservedFields)
{
    TradingReturnPolicySnapshot working;
    working.returnsAccepted = true;
    working.refundOption = "MoneyBack";
    EXPECT_EQ(State::editableLegacyReturnPolicy({}, working), working);

    const auto bare = State::editableLegacyReturnPolicy({}, std::nullopt);
    EXPECT_EQ(bare.returnsAccepted, false) << "always set";
    EXPECT_EQ(bare.returnWindow, "");
    EXPECT_EQ(bare.returnShippingCostPayer, "");
    EXPECT_FALSE(bare.usesSeparateInternationalPolicy);

    const auto fromFields = State::editableLegacyReturnPolicy(
        snapshotWith({{std::string(Key::legacyReturnsAccepted), " On\n"},
                      {std::string(Key::legacyReturnWindow), " Days_30 "},
                      {std::string(Key::legacyReturnShippingCostPayer), "Buyer"}}),
        std::nullopt);
    EXPECT_EQ(fromFields.returnsAccepted, true);
    EXPECT_EQ(fromFields.returnWindow, " Days_30 ") << "as stored, not trimmed";
    EXPECT_EQ(fromFields.returnShippingCostPayer, "Buyer");

    struct Case {
        const char* stored;
        bool accepted;
    };
    for (const Case& c :
         {Case{"YES", true}, Case{"1", true}, Case{"y", false}, Case{"t", false}, Case{"2", false}, Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(State::editableLegacyReturnPolicy(snapshotWith({{std::string(Key::legacyReturnsAccepted), c.stored}}),
                                                    std::nullopt)
                      .returnsAccepted,
                  c.accepted);
    }
}

TEST(LiveListingLegacyEditStateTest, AReturnPolicyWriteMirrorsTheDomesticTermsOnly)
{
    TradingReturnPolicySnapshot loaded;
    loaded.returnsAccepted = true;
    loaded.returnWindow = "Days_30";
    loaded.returnShippingCostPayer = "Buyer";

    auto changed = loaded;
    changed.returnWindow = " Days_60 ";
    changed.refundOption = "MoneyBack";
    changed.internationalReturnWindow = "Days_30";
    const auto edited = State::legacyReturnPolicyWrite(changed, loaded, {});
    ASSERT_TRUE(edited.workingCopy);
    EXPECT_EQ(edited.workingCopy->returnWindow, "Days_60");
    EXPECT_EQ(edited.workingSnapshot.fieldValuesByName,
              (std::map<std::string, std::string>{{std::string(Key::legacyReturnsAccepted), "true"},
                                                  {std::string(Key::legacyReturnWindow), "Days_60"},
                                                  {std::string(Key::legacyReturnShippingCostPayer), "Buyer"}}));

    EXPECT_FALSE(State::legacyReturnPolicyWrite(loaded, loaded, {}).workingCopy);

    TradingReturnPolicySnapshot unset;
    unset.returnWindow = "Days_30";
    const auto withFields = snapshotWith({{std::string(Key::legacyReturnWindow), "Days_14"},
                                          {std::string(Key::legacyReturnShippingCostPayer), "Seller"}});
    EXPECT_EQ(State::legacyReturnPolicyWrite(unset, loaded, withFields).workingSnapshot.fieldValuesByName,
              (std::map<std::string, std::string>{{std::string(Key::legacyReturnsAccepted), "false"}}))
        << "acceptance unset counts as not accepted";
}

TEST(LiveListingLegacyEditStateTest, TheEditIssuesOfALegacyListingAreJoinedAndEachShownOnce)
{
    const std::vector<std::string> readiness = {"Add a title.", "Shipping service is missing."};
    const std::vector<std::string> compatibility = {"  shipping service is missing. ", " ",
                                                    "Return window is not allowed."};
    EXPECT_EQ(
        State::liveListingEditIssues(readiness, compatibility, true),
        (std::vector<std::string>{"Add a title.", "Shipping service is missing.", "Return window is not allowed."}));
    EXPECT_EQ(State::liveListingEditIssues({" Add a title. ", "add a title."}, compatibility, false),
              (std::vector<std::string>{" Add a title. ", "add a title."}))
        << "business policies: the readiness issues as they came";
}

} // namespace
} // namespace quendral
