// The draft editor's "Pricing" card over the real store and working copies:
// the payment row follows the cached account's opt-in and the draft's own
// mode; the payment picker stores ids, shows labels and defaults without
// writing; the price, quantity and offer amounts are filtered as typed; the
// allow-offers box reads a stored flag the way every yes/no field does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/DraftSections/DraftEditorSectionsFixture.h"

namespace quendral {
namespace {

using Mode = EbayDraftPublishStructureMode;
namespace Key = EbayDraftPublishFieldKey;

// Passes text to the pricing section as a seller would type or pick it, then compares what the
// card shows with what the working copy holds. A test usually caches an account, opens a freshly
// saved draft through openDraft, edits, and reads back both sides. The setters turn labels into
// ids and clean amounts on the way in, while the getters resolve or filter on the way out. The
// tests hold to one rule throughout: showing a value leaves the stored one as it was.
struct DraftPricingSectionTest : ::testing::Test, test_support::DraftEditorSectionsFixture {
    DraftPricingSectionTest() { makeSections(); }

    // The names cover the awkward cases: outer spaces that are trimmed for display, one name
    // shared by two ids, and a name of spaces alone that is shown as "Unnamed policy".
    const std::vector<EbayPolicySummary> payments = {{.policyID = "6200002", .name = " Immediate pay "},
                                                     {.policyID = "6200009", .name = "PayPal or card"},
                                                     {.policyID = "6200011", .name = "PayPal or card"},
                                                     {.policyID = "6200012", .name = "  "}};

    // Saves a new draft and opens it in the card, replacing the one shown before. The returned
    // value is a copy from the time of saving: its id leads to the working copy, but its snapshot
    // does not follow later edits.
    SavedListingDraft openDraft(Mode mode, std::vector<std::pair<std::string_view, std::string>> fields = {})
    {
        SavedListingDraft draft = saveDraft(mode, std::move(fields));
        EXPECT_TRUE(pricing->openDraft(qs(draft.id)));
        return draft;
    }
};

TEST_F(DraftPricingSectionTest, ThePaymentRowIsThereOnlyWhenTheCardWorksByBusinessPolicies)
{
    struct Case {
        const char* name;
        // Three states matter: no account cached, cached without the opt-in, and cached with it.
        // An empty value is not the same as false, because a business draft keeps its payment row
        // when nothing is cached and loses it when the account is known not to be opted in.
        std::optional<bool> cachedOptIn;
        Mode draftMode;
        bool showsPayment;
    };
    const Case cases[] = {
        {"nothing cached, business draft", std::nullopt, Mode::businessPolicies, true},
        {"not opted in, business draft", false, Mode::businessPolicies, false},
        {"opted in, legacy draft", true, Mode::legacyTrading, false},
        {"opted in, business draft", true, Mode::businessPolicies, true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        if (item.cachedOptIn) {
            cacheAccount(*item.cachedOptIn, {.payment = payments});
        } else {
            // The cached account outlives a pass of the loop, so it is removed explicitly. That
            // keeps this case independent of its place in the table.
            forgetAccount();
        }
        // A policy id is stored in each case, including those where the row is hidden, so that a
        // change of mode which cleared the field would be noticed.
        const auto draft = openDraft(item.draftMode, {{Key::paymentPolicyID, "6200009"}});
        EXPECT_EQ(pricing->effectiveMode(), item.showsPayment ? Mode::businessPolicies : Mode::legacyTrading);
        EXPECT_EQ(pricing->showsPaymentPolicy(), item.showsPayment);
        EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "6200009") << "a hidden row changes nothing";
    }
}

TEST_F(DraftPricingSectionTest, ThePaymentPickerShowsLabelsStoresIdsAndNeverWritesItsDefault)
{
    cacheAccount(true, {.payment = payments});
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_EQ(pricing->paymentPolicyLabels(),
              (QStringList{"Immediate pay", "PayPal or card", "PayPal or card", "Unnamed policy"}));
    EXPECT_EQ(pricing->paymentPolicyPlaceholder(), "Select policy");
    // The first policy is shown while nothing is stored, and not written.
    EXPECT_EQ(pricing->paymentPolicy(), "Immediate pay");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "<absent>");

    // Two policies of one name: the label stores the first one's id.
    pricing->setPaymentPolicy("PayPal or card");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "6200009");
    pricing->setPaymentPolicy("Unnamed policy");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "6200012");
    // While policies exist, text that names none removes the choice.
    pricing->setPaymentPolicy("Cash on pickup");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "<absent>");
    // A policy is stored again first, so that the blank text on the next line has something to
    // remove.
    pricing->setPaymentPolicy("PayPal or card");
    pricing->setPaymentPolicy("  ");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "<absent>");

    // A live listing's card shows the placeholder instead of a default.
    pricing->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .defaultsToFirstPolicy = false});
    EXPECT_EQ(pricing->paymentPolicy(), "");
}

// A reference may match by its id, by a label in any letter case, or by a known id inside a longer
// text. Text that matches none of these is still shown, so the seller sees a stale reference and
// not the first policy in its place.
TEST_F(DraftPricingSectionTest, AStoredReferenceIsResolvedInThreePassesOrShownAsUnavailable)
{
    cacheAccount(true, {.payment = payments});
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The last row shows that a text already in brackets is not wrapped a second time. From "Old
    // policy [  6200099 ]" just the trimmed 6200099 is carried into the new text.
    const Case cases[] = {
        {"6200011", "PayPal or card"},                     // the id, even where the label repeats
        {"IMMEDIATE PAY", "Immediate pay"},                // the label, in other case
        {"Unavailable policy [6200002]", "Immediate pay"}, // an id inside a longer text
        {"  6200077 ", "Unavailable policy [6200077]"},    // names no synced policy
        {"Old policy [  6200099 ]", "Unavailable policy [6200099]"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored);
        const auto draft = openDraft(Mode::businessPolicies, {{Key::paymentPolicyID, item.stored}});
        EXPECT_EQ(pricing->paymentPolicy().toStdString(), item.shown);
        EXPECT_EQ(working(draft.id, Key::paymentPolicyID), item.stored) << "showing changes nothing";
    }
}

// With an empty policy list there is nothing to compare the text with, so it is trimmed and kept
// as a reference. This is the opposite of the case with policies present, where unknown text
// removes the field.
TEST_F(DraftPricingSectionTest, WithNoPaymentPolicySyncedTypedTextIsKeptAndShownAsUnavailable)
{
    cacheAccount(true);
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_TRUE(pricing->paymentPolicyLabels().isEmpty());
    EXPECT_EQ(pricing->paymentPolicyPlaceholder(), "No payment policies synced");
    EXPECT_EQ(pricing->paymentPolicy(), "");
    pricing->setPaymentPolicy("  ABC ");
    EXPECT_EQ(working(draft.id, Key::paymentPolicyID), "ABC");
    EXPECT_EQ(pricing->paymentPolicy(), "Unavailable policy [ABC]");

    // Once that policy is synced, the stored reference finds it.
    cacheAccount(true, {.payment = {{.policyID = "ABC", .name = "Card payments"}}});
    // The card is not opened again. The same stored "ABC" now resolves against the newly cached
    // list.
    EXPECT_EQ(pricing->paymentPolicy(), "Card payments");
}

TEST_F(DraftPricingSectionTest, ThePriceAndTheOfferAmountsAreFilteredAsTyped)
{
    const auto draft = openDraft(Mode::businessPolicies);
    EXPECT_EQ(pricing->formatText(), "Buy It Now");
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Extra decimals are cut, not rounded, so 12.345 gives 12.34. A comma before a later point is
    // a thousands mark and goes, while a lone comma is the decimal mark: 1,299.99 gives 1299.99
    // but 12,50 gives 12.50. A second point is dropped, a leading one gets a zero, and the
    // trailing point of "10." stays so that typing can go on.
    const Case cases[] = {{"12.345", "12.34"}, {".5", "0.5"},     {"1,299.99", "1299.99"}, {"$20", "20"},
                          {"-5", "5"},         {"1.2.3", "1.23"}, {"10.", "10."},          {"12,50", "12.50"}};
    // Each text goes through three setters because the price is a member of the snapshot while the
    // offer amounts are named fields. The filter has to act the same on both.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.typed);
        pricing->setItemPrice(item.typed);
        EXPECT_EQ(copies->savedDraftSnapshot(draft.id, {}).listPrice, item.stored);
        pricing->setMinimumOffer(item.typed);
        EXPECT_EQ(working(draft.id, Key::offerMinimumAmount), item.stored);
        pricing->setAutoAcceptOffer(item.typed);
        EXPECT_EQ(working(draft.id, Key::offerAutoAcceptAmount), item.stored);
    }
    // Letters alone leave nothing: the price shows its placeholder, an offer amount goes.
    pricing->setItemPrice("abc");
    EXPECT_EQ(copies->savedDraftSnapshot(draft.id, {}).listPrice, "");
    EXPECT_EQ(pricing->itemPrice(), "");
    // The loop left 12.50 in this field, so an absent key here shows a real removal. The price has
    // no key to remove and becomes empty text instead.
    pricing->setMinimumOffer("");
    EXPECT_EQ(working(draft.id, Key::offerMinimumAmount), "<absent>");
}

TEST_F(DraftPricingSectionTest, AnAmountKeepsItsTypedCommaOnScreenAndAStoredPriceIsShownFiltered)
{
    const auto draft = openDraft(Mode::businessPolicies);
    // The typed text is remembered apart from the stored one. If the card echoed the stored form,
    // the comma would turn into a point while the seller is still typing.
    pricing->setItemPrice("12,");
    EXPECT_EQ(pricing->itemPrice(), "12,");
    pricing->setItemPrice("12,5");
    EXPECT_EQ(pricing->itemPrice(), "12,5");
    EXPECT_EQ(copies->savedDraftSnapshot(draft.id, {}).listPrice, "12.5");

    // A price stored elsewhere is shown filtered and left as it is.
    copies->editSavedDraftWorkingSnapshot(draft.id, {}, [](ListingEditorSnapshot& s) { s.listPrice = "12.999"; });
    // The remembered "12,5" has to give way once the stored price changes elsewhere. The card cuts
    // 12.999 to 12.99 for display, and reading it must not write that back.
    EXPECT_EQ(pricing->itemPrice(), "12.99");
    EXPECT_EQ(copies->savedDraftSnapshot(draft.id, {}).listPrice, "12.999");
}

TEST_F(DraftPricingSectionTest, TheQuantityKeepsDigitsAndShowsOneWhileNothingIsStored)
{
    const auto draft = openDraft(Mode::businessPolicies, {{Key::availableQuantity, " 3 "}});
    EXPECT_EQ(pricing->quantity(), "3");
    pricing->setQuantity("2 pcs");
    EXPECT_EQ(working(draft.id, Key::availableQuantity), "2");
    pricing->setQuantity("0");
    EXPECT_EQ(working(draft.id, Key::availableQuantity), "0") << "no minimum is enforced here";
    pricing->setQuantity("");
    EXPECT_EQ(working(draft.id, Key::availableQuantity), "<absent>");
    // The 1 is for display alone, and the key stays absent. An explicit "0" is different: it was
    // stored as typed above.
    EXPECT_EQ(pricing->quantity(), "1");

    // A stored text with a letter in it is shown as its digits, and opening the draft does not
    // rewrite it.
    const auto other = openDraft(Mode::businessPolicies, {{Key::availableQuantity, "12a"}});
    EXPECT_EQ(pricing->quantity(), "12");
    EXPECT_EQ(working(other.id, Key::availableQuantity), "12a");
}

TEST_F(DraftPricingSectionTest, AllowOffersReadsAffirmativeTextsAndUntickingKeepsTheAmounts)
{
    struct Case {
        const char* stored;
        bool ticked;
    };
    // Letter case does not matter for the affirmative words. Anything not recognised, such as
    // "maybe" or blanks, reads as not ticked.
    const Case cases[] = {{"Yes", true}, {"ON", true}, {"Enabled", true}, {"1", true},      {"true", true},
                          {"no", false}, {"0", false}, {"false", false},  {"maybe", false}, {"  ", false}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored);
        openDraft(Mode::businessPolicies, {{Key::allowOffers, item.stored}});
        EXPECT_EQ(pricing->allowOffers(), item.ticked);
    }

    const auto draft = openDraft(Mode::legacyTrading);
    EXPECT_FALSE(pricing->allowOffers());
    pricing->setAllowOffers(true);
    EXPECT_EQ(working(draft.id, Key::allowOffers), "true");
    pricing->setMinimumOffer("80");
    pricing->setAutoAcceptOffer("120");
    // Unticking writes "false" and does not remove the key. Both amounts stay, so ticking the box
    // again would not make the seller type them anew.
    pricing->setAllowOffers(false);
    EXPECT_EQ(working(draft.id, Key::allowOffers), "false");
    EXPECT_EQ(pricing->minimumOffer(), "80");
    EXPECT_EQ(working(draft.id, Key::offerAutoAcceptAmount), "120");
}

TEST_F(DraftPricingSectionTest, EveryEditIsAnnouncedAndAClosedCardWritesNothing)
{
    const auto draft = openDraft(Mode::businessPolicies);
    int changes = 0;
    QObject::connect(pricing.get(), &DraftPricingSection::changed, [&] { ++changes; });
    pricing->setQuantity("4");
    // At least one signal is asked for, not exactly one, since a single edit may be announced more
    // than once.
    EXPECT_GE(changes, 1);
    pricing->close();
    EXPECT_FALSE(pricing->isOpen());
    // The setter is called on a closed card and must find no draft to write to, so the quantity
    // stays at the 4 entered before closing.
    pricing->setQuantity("9");
    EXPECT_EQ(working(draft.id, Key::availableQuantity), "4");
    // Two different refusals: a well-formed id that belongs to no draft, and a text that is no id
    // at all. Both return false.
    EXPECT_FALSE(pricing->openDraft(qs(Uuid::random())));
    EXPECT_FALSE(pricing->openDraft("not an id"));
}

} // namespace
} // namespace quendral
