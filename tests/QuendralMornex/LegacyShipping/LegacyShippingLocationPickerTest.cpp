// The location picker's backend without a scene: the rows and chips it shows
// for the bound text, and the texts it hands back to its owner.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralMornex/LegacyShipping/LegacyShippingLocationPicker.h"

namespace quendral {
namespace {

/// A picker whose owner stores every edit, as the control's caller does.
class OwnedPicker {
public:
    // The start text is set before textEdited is connected, so edits holds only what later calls
    // hand back. The handler stores each edit into the picker at once, on the same thread, and
    // rows and chips are up to date when toggleRow(), clear() or removeValue() returns.
    explicit OwnedPicker(LegacyShippingLocationPicker::Purpose purpose = LegacyShippingLocationPicker::ShipTo,
                         QString text = {})
    {
        picker.setPurpose(purpose);
        picker.setPlaceholder(QStringLiteral("Choose locations"));
        picker.setText(text);
        QObject::connect(&picker, &LegacyShippingLocationPicker::textEdited, [this](const QString& edited) {
            edits << edited;
            picker.setText(edited);
        });
    }

    // Finds an option's position in the rows shown now, skipping headers. The position holds only
    // until the next edit or search, as groups can come and go above it, so callers look it up
    // again each time. A missing code records a failure and gives -1.
    int rowOf(const QString& code) const
    {
        const auto& rows = picker.optionRows().rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!rows[row].isHeader && QString::fromStdString(rows[row].code) == code) return static_cast<int>(row);
        }
        ADD_FAILURE() << code.toStdString() << " is not listed";
        return -1;
    }

    QVariant option(int row, int role) { return picker.options()->data(picker.options()->index(row), role); }

    LegacyShippingLocationPicker picker;
    QStringList edits;
};

// The rows form one flat list in which each group's header stands directly before its options. For
// the ship-to purpose that gives GLOBAL at 0, Worldwide at 1 and REGIONS at 2.
TEST(LegacyShippingLocationPickerTest, ListsGroupHeadersBeforeTheirOptionsAndTheEmptyTexts)
{
    OwnedPicker shipTo;
    EXPECT_EQ(shipTo.option(0, LocationOptionsModel::IsHeaderRole).toBool(), true);
    EXPECT_EQ(shipTo.option(0, LocationOptionsModel::TitleRole).toString(), QStringLiteral("GLOBAL"));
    EXPECT_EQ(shipTo.option(1, LocationOptionsModel::CodeRole).toString(), QStringLiteral("Worldwide"));
    EXPECT_EQ(shipTo.option(2, LocationOptionsModel::TitleRole).toString(), QStringLiteral("REGIONS"));
    // One row for each catalog option plus three group headers. With nothing chosen there is no
    // "CURRENT SELECTION" group to add to the sum.
    EXPECT_EQ(shipTo.picker.options()->rowCount(),
              static_cast<int>(EbayLegacyShippingLocationCatalog::shipToOptions().size()) + 3);
    // An empty choice is worded in three ways: the summary falls back to the placeholder, the
    // field says "No locations selected", and the popover's count says "0 selected".
    EXPECT_EQ(shipTo.picker.selectedSummary(), QStringLiteral("Choose locations"));
    EXPECT_EQ(shipTo.picker.fieldCountText(), QStringLiteral("No locations selected"));
    EXPECT_EQ(shipTo.picker.selectedCountText(), QStringLiteral("0 selected"));
    EXPECT_FALSE(shipTo.picker.hasSelection());

    // The purpose picks the list: an exclude picker starts with SPECIAL and its "none" option,
    // whose label differs from its code.
    OwnedPicker exclude(LegacyShippingLocationPicker::Exclude);
    EXPECT_EQ(exclude.option(0, LocationOptionsModel::TitleRole).toString(), QStringLiteral("SPECIAL"));
    EXPECT_EQ(exclude.option(1, LocationOptionsModel::CodeRole).toString(), QStringLiteral("none"));
    EXPECT_EQ(exclude.option(1, LocationOptionsModel::LabelRole).toString(), QStringLiteral("No exclusions"));
}

TEST(LegacyShippingLocationPickerTest, ATapHandsTheNewTextBackAndTheRowsFollowWithoutAReset)
{
    OwnedPicker owned(LegacyShippingLocationPicker::ShipTo, QStringLiteral("Europe"));
    // The spies are made after the picker is filled, so they see the effect of the tap alone.
    QSignalSpy resets(owned.picker.options(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(owned.picker.options(), &QAbstractItemModel::dataChanged);
    const int rowCount = owned.picker.options()->rowCount();

    // The new code is appended on a line of its own, so "Europe" becomes "Europe\nFR"; the region
    // does not swallow the country. The owner stores the text, and the rows answer with a single
    // dataChanged. A reset would rebuild the list in the view.
    owned.picker.toggleRow(owned.rowOf(QStringLiteral("FR")));
    EXPECT_EQ(owned.edits, QStringList{QStringLiteral("Europe\nFR")});
    EXPECT_TRUE(owned.option(owned.rowOf(QStringLiteral("FR")), LocationOptionsModel::IsSelectedRole).toBool());
    EXPECT_EQ(owned.picker.options()->rowCount(), rowCount);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);

    // Worldwide replaces both; a header or a row outside the list does nothing.
    owned.picker.toggleRow(owned.rowOf(QStringLiteral("Worldwide")));
    owned.picker.toggleRow(0);
    owned.picker.toggleRow(100000);
    EXPECT_EQ(owned.edits.last(), QStringLiteral("Worldwide"));
    // Two edits in all, one for FR and one for Worldwide; row 0 is a header and row 100000 does
    // not exist, so neither hands back a text.
    EXPECT_EQ(owned.edits.size(), 2);
    EXPECT_EQ(owned.picker.selectedSummary(), QStringLiteral("Worldwide"));
}

TEST(LegacyShippingLocationPickerTest, AnOwnerThatDoesNotStoreTheEditKeepsThePickerOnItsText)
{
    LegacyShippingLocationPicker picker;
    picker.setText(QStringLiteral("FR"));
    QSignalSpy edits(&picker, &LegacyShippingLocationPicker::textEdited);
    // No handler calls setText() here. clear() only offers the empty text through the signal, and
    // the picker goes on showing FR: its owner's text decides what is selected, not the tap.
    picker.clear();
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toString(), QString());
    EXPECT_EQ(picker.selectedCount(), 1);
}

TEST(LegacyShippingLocationPickerTest, ChosenEntriesOutsideTheListComeFirstAndChipsRemoveThem)
{
    // The bound text is cleaned as it is read. The blank line is dropped, "fr" with its carriage
    // return is the same entry as FR, and the name Germany is turned into the code DE. Five lines
    // thus give three entries: FR, Atlantis, DE.
    OwnedPicker owned(LegacyShippingLocationPicker::ShipTo, QStringLiteral("FR\n\nfr\r\nAtlantis\nGermany"));
    EXPECT_EQ(owned.picker.selectedCount(), 3);
    EXPECT_EQ(owned.option(0, LocationOptionsModel::TitleRole).toString(), QStringLiteral("CURRENT SELECTION"));
    // Atlantis matches no listed option, so it gets a row in a group of its own at the top, where
    // the seller can still see it and untick it.
    EXPECT_EQ(owned.option(1, LocationOptionsModel::CodeRole).toString(), QStringLiteral("Atlantis"));
    EXPECT_TRUE(owned.option(1, LocationOptionsModel::IsSelectedRole).toBool());

    auto* chips = owned.picker.selectedLocations();
    ASSERT_EQ(chips->rowCount(), 3);
    EXPECT_EQ(chips->data(chips->index(0), SelectedLocationsModel::LabelRole).toString(), QStringLiteral("France"));
    // Chips keep the order of the text, not that of the list, so index 2 is the last line, stored
    // as its code.
    EXPECT_EQ(chips->data(chips->index(2), SelectedLocationsModel::CodeRole).toString(), QStringLiteral("DE"));

    // Header and entry leave as one block, so a single rowsRemoved is expected for the two rows.
    QSignalSpy removed(owned.picker.options(), &QAbstractItemModel::rowsRemoved);
    // The value is matched without regard to case. The text handed back is the cleaned one,
    // "FR\nDE", not the raw lines that were set.
    owned.picker.removeValue(QStringLiteral("atlantis"));
    EXPECT_EQ(owned.edits.last(), QStringLiteral("FR\nDE"));
    EXPECT_EQ(chips->rowCount(), 2);
    // The "Current selection" group left from the top; the rest stayed.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(owned.option(0, LocationOptionsModel::TitleRole).toString(), QStringLiteral("GLOBAL"));
}

// Search text, selection and open state are independent: a search changes only the rows, clear()
// only the selection, and done() only the open state.
TEST(LegacyShippingLocationPickerTest, SearchNarrowsTheRowsAndLeavesTheSelectionAndThePopover)
{
    OwnedPicker owned(LegacyShippingLocationPicker::ShipTo, QStringLiteral("FR\nDE"));
    owned.picker.togglePicker();
    EXPECT_TRUE(owned.picker.isPickerPresented());
    owned.picker.setSearchText(QStringLiteral("north-america"));
    ASSERT_EQ(owned.picker.options()->rowCount(), 2);
    EXPECT_EQ(owned.option(1, LocationOptionsModel::CodeRole).toString(), QStringLiteral("North America"));

    // Made after the first search, so the one signal counted belongs to the change from two rows
    // to none.
    QSignalSpy matches(&owned.picker, &LegacyShippingLocationPicker::optionsChanged);
    owned.picker.setSearchText(QStringLiteral("zzqx"));
    EXPECT_FALSE(owned.picker.hasMatches());
    EXPECT_EQ(matches.count(), 1);
    // FR and DE are still counted although neither has a row under this search.
    EXPECT_EQ(owned.picker.selectedCountText(), QStringLiteral("2 selected"));

    owned.picker.clear();
    EXPECT_EQ(owned.edits.last(), QString());
    EXPECT_EQ(owned.picker.searchText(), QStringLiteral("zzqx"));
    owned.picker.done();
    EXPECT_FALSE(owned.picker.isPickerPresented());
    EXPECT_EQ(owned.picker.searchText(), QStringLiteral("zzqx"));
}

// The bound limits what a ship-to picker offers to places inside the listing's own coverage. With
// Europe as the bound Worldwide is gone, and its GLOBAL header goes with it, so REGIONS moves to
// row 0. An exclude picker keeps its full list under the same bound.
TEST(LegacyShippingLocationPickerTest, AListingBoundNarrowsAShipToPickerOnly)
{
    OwnedPicker bounded;
    const int unbounded = bounded.picker.options()->rowCount();
    bounded.picker.setListingShipToLocations({QStringLiteral("Europe")});
    EXPECT_LT(bounded.picker.options()->rowCount(), unbounded);
    EXPECT_EQ(bounded.option(0, LocationOptionsModel::TitleRole).toString(), QStringLiteral("REGIONS"));

    OwnedPicker exclude(LegacyShippingLocationPicker::Exclude);
    const int all = exclude.picker.options()->rowCount();
    exclude.picker.setListingShipToLocations({QStringLiteral("Europe")});
    EXPECT_EQ(exclude.picker.options()->rowCount(), all);
}

} // namespace
} // namespace quendral
