// The service rows over a draft's working copy: what each row shows, what an
// edit stores (and where), and that a refresh announces only the rows that
// changed.

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"

namespace quendral {
namespace {

using Scope = ActiveLegacyShippingServiceScope;
using Details = TradingShippingDetailsSnapshot;

// The carrier is left unset, so a label is the description as given, and the two times feed the
// delivery estimate.
EbayShippingServiceSummary service(std::string code, std::string description, int minimum, int maximum)
{
    EbayShippingServiceSummary summary;
    summary.serviceCode = std::move(code);
    summary.description = std::move(description);
    summary.shippingTimeMin = minimum;
    summary.shippingTimeMax = maximum;
    return summary;
}

/// A draft's working copy held in memory, counting what each write stored.
struct DraftCopy {
    ListingEditorSnapshot snapshot;
    std::optional<Details> details;
    // The counters tell the two ways of storing apart: details on their own, with or without a
    // queued autosave, and the whole snapshot. The tests use them to show which way an edit took.
    int detailsOnlyWrites = 0;
    int queuedAutosaves = 0;
    int snapshotWrites = 0;

    // The callbacks refer to this object by address, so it must stay in place and outlive the
    // source that receives them.
    SavedDraftLegacyShippingServiceRows::WorkingCopy access()
    {
        return {
            .snapshot = [this] { return snapshot; },
            .legacyShippingDetails = [this] { return details; },
            .storeLegacyShippingDetailsOnly =
                [this](const std::optional<Details>& stored, bool queue) {
                    details = stored;
                    ++detailsOnlyWrites;
                    // Only writes that ask for an autosave are counted, so a details write with
                    // the flag off raises detailsOnlyWrites alone.
                    queuedAutosaves += queue ? 1 : 0;
                },
            .storeSnapshot =
                [this](const ListingEditorSnapshot& stored) {
                    snapshot = stored;
                    ++snapshotWrites;
                },
        };
    }

    // A key that was never stored reads as "<absent>", so a test can tell it from one that was
    // stored as empty text, as after an unknown service.
    std::string field(std::string_view key) const
    {
        const auto found = snapshot.fieldValuesByName.find(std::string(key));
        return found == snapshot.fieldValuesByName.end() ? "<absent>" : found->second;
    }
};

class LegacyShippingServiceRowsModelTest : public ::testing::Test {
protected:
    // Declared before the source, and so destroyed after it, because the source's callbacks read
    // and write it.
    DraftCopy copy;
    std::unique_ptr<SavedDraftLegacyShippingServiceRows> source;

    // Builds the source from the copy as it stands, so a test that needs loaded details fills
    // copy.details first. Each call replaces the source that an earlier model still refers to, so
    // a test works with one model at a time.
    std::unique_ptr<LegacyShippingServiceRowsModel> model(Scope scope)
    {
        source = std::make_unique<SavedDraftLegacyShippingServiceRows>(copy.access(), copy.snapshot);
        auto rows = std::make_unique<LegacyShippingServiceRowsModel>(*source, scope, QStringLiteral("DRAFT"));
        rows->setServiceOptions(
            {service("USPSGround", "USPS Ground", 2, 5), service("UPSNextDay", "UPS Next Day", 1, 1)});
        return rows;
    }

    // Looks the role up by its QML name, so the tests use the names that a delegate binds to. A
    // name that is not listed gives key 0, Qt's display role, and not an error.
    static QVariant role(const LegacyShippingServiceRowsModel& rows, int row, const QByteArray& name)
    {
        return rows.data(rows.index(row), rows.roleNames().key(name));
    }
};

// No details are stored at all, yet the domestic side shows a blank row to fill in. That row
// exists only for display until the first edit, which is why both write counters must still be 0.
TEST_F(LegacyShippingServiceRowsModelTest, AnEmptyDraftShowsOneBlankDomesticRow)
{
    auto rows = model(Scope::domestic);
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(role(*rows, 0, "title").toString(), QStringLiteral("Domestic Service 1"));
    EXPECT_EQ(role(*rows, 0, "serviceLabel").toString(), QString());
    EXPECT_EQ(role(*rows, 0, "servicePlaceholder").toString(), QStringLiteral("Select shipping service"));
    EXPECT_EQ(rows->serviceLabels(), (QStringList{"USPS Ground", "UPS Next Day"}));
    EXPECT_TRUE(role(*rows, 0, "showsFreeShipping").toBool());
    EXPECT_EQ(role(*rows, 0, "dropdownScope").toString(), QStringLiteral("DRAFT|domestic-0"));
    EXPECT_EQ(copy.snapshotWrites + copy.detailsOnlyWrites, 0) << "reading writes nothing";
}

// Each edit to the first domestic service is stored twice: in the details and in the snapshot's
// flat fields. Later services have no flat fields of their own.
TEST_F(LegacyShippingServiceRowsModelTest, ADomesticEditMirrorsTheFirstServiceIntoTheFlatFields)
{
    auto rows = model(Scope::domestic);
    rows->setService(0, QStringLiteral("UPS Next Day"));
    EXPECT_EQ(role(*rows, 0, "serviceLabel").toString(), QStringLiteral("UPS Next Day"));
    // Shortest and longest time are both 1, so the estimate is a single number in the singular,
    // not a range.
    EXPECT_EQ(role(*rows, 0, "deliveryEstimate").toString(), QStringLiteral("1 business day"));
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingServiceCode), "UPSNextDay");

    // A decimal comma is accepted and turned into a point, so "12,50" is kept as 12.50.
    rows->setCost(0, QStringLiteral("12,50"));
    EXPECT_EQ(role(*rows, 0, "cost").toString(), QStringLiteral("12.50"));
    rows->setFreeShipping(0, true);
    EXPECT_EQ(role(*rows, 0, "cost").toString(), QStringLiteral("0"));
    EXPECT_TRUE(role(*rows, 0, "costLocked").toBool());
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyFreeShipping), "true");
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingCost), "0");
    EXPECT_EQ(copy.queuedAutosaves, 0) << "a domestic change is stored with the snapshot, whose write queues it";
    // One snapshot write for each of the three edits so far: service, cost and free shipping.
    EXPECT_EQ(copy.snapshotWrites, 3);

    // A second service leaves the flat fields alone.
    rows->addService();
    ASSERT_EQ(rows->rowCount(), 2);
    rows->setCost(1, QStringLiteral("7.255"));
    // A third decimal is cut off, not rounded: 7.255 becomes 7.25 and not 7.26.
    EXPECT_EQ(role(*rows, 1, "cost").toString(), QStringLiteral("7.25"));
    // Still the 0 that free shipping gave the first service; the second row's 7.25 must not reach
    // it.
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingCost), "0");
}

// A typed text has to name a whole service. Case and hyphens do not matter, but a part of a label,
// or a label with more words behind it, is no match.
TEST_F(LegacyShippingServiceRowsModelTest, ATypedServiceIsTheOneItNamesAndNeverAServiceInsideIt)
{
    auto rows = model(Scope::domestic);
    rows->setService(0, QStringLiteral("ups-next-day"));
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingServiceCode), "UPSNextDay");
    // Another carrier's service, longer than an offered one, is none of them.
    rows->setService(0, QStringLiteral("UPS Next Day Air"));
    // A text without a match does not keep the earlier choice: the stored code is emptied, and the
    // key stays present with an empty value.
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingServiceCode), "");
    EXPECT_EQ(role(*rows, 0, "serviceLabel").toString(), QString());
    // "Ground" is only a part of "USPS Ground", so it selects nothing.
    rows->setService(0, QStringLiteral("Ground"));
    EXPECT_EQ(copy.field(EbayDraftPublishFieldKey::legacyShippingServiceCode), "");
}

TEST_F(LegacyShippingServiceRowsModelTest, AddMoveAndRemoveAnnounceTheRowsThatChanged)
{
    auto rows = model(Scope::domestic);
    // The service is given by its code here, which is accepted like its label. The edit comes
    // before the spies, so they do not count it.
    rows->setService(0, QStringLiteral("USPSGround"));
    QSignalSpy inserted(rows.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(rows.get(), &QAbstractItemModel::dataChanged);

    rows->addService();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 1) << "the first row can now move down";
    rows->setService(1, QStringLiteral("UPS Next Day"));
    // Cleared so that the next count covers the move alone.
    changed.clear();

    // The offset -1 moves the second row up. The services change places while the titles follow
    // the position, and the two rows are announced as changed.
    rows->moveService(1, -1);
    EXPECT_EQ(role(*rows, 0, "serviceLabel").toString(), QStringLiteral("UPS Next Day"));
    EXPECT_EQ(role(*rows, 0, "title").toString(), QStringLiteral("Domestic Service 1"));
    EXPECT_EQ(changed.count(), 2);
    // The second service was added with priority 2 and carries it along to index 0, so priority
    // and position can differ after a move.
    EXPECT_EQ(copy.details->domesticServices[0].priority, 2) << "a move keeps the priorities";

    // The higher row goes first, so index 0 is still valid for the second call. That call empties
    // the last row instead of taking it out, hence one rowsRemoved for two removals.
    rows->removeService(1);
    rows->removeService(0);
    EXPECT_EQ(removed.count(), 1);
    ASSERT_EQ(rows->rowCount(), 1) << "a blank row remains";
    EXPECT_EQ(role(*rows, 0, "serviceLabel").toString(), QString());
    EXPECT_FALSE(role(*rows, 0, "canMoveUp").toBool());
    EXPECT_FALSE(role(*rows, 0, "canMoveDown").toBool());

    changed.clear();
    // refresh() compares the rows with those shown before. Without this a view would redraw its
    // rows after each unrelated change.
    rows->refresh();
    EXPECT_EQ(changed.count(), 0) << "nothing changed, nothing is announced";
}

TEST_F(LegacyShippingServiceRowsModelTest, InternationalRowsKeepTheirDestinationsInsideTheCoverage)
{
    // The details are filled before model() is called, because the source is built from the copy
    // at that point. The coverage is Europe, and there is no international service yet.
    copy.details = Details{};
    copy.details->shippingType = "Flat";
    copy.details->shipToLocations = {"Europe"};
    copy.details->domesticServices = {LegacyShippingWorkingDetails::blankServiceEntry(1)};
    copy.details->domesticServices[0].serviceCode = "USPSGround";
    auto rows = model(Scope::international);
    // Unlike the domestic side, an international list without services has no blank row, because
    // such a service is optional.
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(rows->coverage(), QStringList{QStringLiteral("Europe")});

    rows->addService();
    ASSERT_EQ(rows->rowCount(), 1);
    // A new service starts with the whole coverage as its destination.
    EXPECT_EQ(role(*rows, 0, "destinationsText").toString(), QStringLiteral("Europe"));
    EXPECT_EQ(copy.queuedAutosaves, 1) << "an international change is stored alone and queues the autosave";
    EXPECT_EQ(copy.snapshotWrites, 0);

    // DE lies inside Europe and stays; JP lies outside and is dropped before the text is stored.
    rows->setDestinations(0, QStringLiteral("DE\nJP"));
    EXPECT_EQ(role(*rows, 0, "destinationsText").toString(), QStringLiteral("DE")) << "outside the coverage is dropped";
    // Clearing the destinations is stored as it is and not filled up again from the coverage; the
    // row reports the gap instead. The cost was never set on this new service, so its message is
    // there too.
    rows->setDestinations(0, QString());
    EXPECT_EQ(
        role(*rows, 0, "validationMessages").toStringList(),
        (QStringList{QStringLiteral("Shipping cost must be a number zero or greater with no more than 2 decimals."),
                     QStringLiteral("Select at least one destination for this international service.")}))
        << "the blank cost first, then the missing destination";
    EXPECT_FALSE(role(*rows, 0, "showsFreeShipping").toBool());
    EXPECT_EQ(role(*rows, 0, "dropdownScope").toString(), QStringLiteral("DRAFT|international-0"));
}

} // namespace
} // namespace quendral
