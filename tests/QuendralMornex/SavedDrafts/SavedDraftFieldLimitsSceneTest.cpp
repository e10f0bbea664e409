// The saved draft editor in the real scene over the real store, with a value
// past its limit stored in every field that has one: the title, the custom
// label, an item specific, the condition description and a graded card's
// certification number. Each field shows its value whole and marked; a
// BackSpace at its end and a Delete at its start each take one character and
// nothing else; Undo brings the whole value back; a typed character that would
// make it longer is refused; and the autosave writes what the seller left.
// Before, the first key in such a field cut the value to the limit, and the
// cut value was autosaved. A paste over the whole value keeps what fits, and
// one Undo brings the value back, where the paste's cut cleared the history.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetailFixture.h"
#include "support/FakeEbayTaxonomy.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

/// `count` characters: a letter the field starts with, then digits.
std::string longText(char first, std::size_t count)
{
    std::string text(1, first);
    for (std::size_t index = 1; index < count; ++index) text += static_cast<char>('0' + index % 10);
    return text;
}

struct LimitedField {
    const char* name;
    /// The holder's object name and the text input's inside it.
    const char* holder;
    const char* input;
    /// The limit the field's box keeps, and the value stored past it.
    int limit;
    std::string stored;
    std::function<std::string(const ListingEditorSnapshot&)> read;
    bool isCard;
};

/// A trading card category whose condition policy eBay gives with its grades.
constexpr const char* cardCategoryID = "183050";

struct SavedDraftFieldLimitsSceneTest : ::testing::Test, test_support::SavedDraftDetailFixture {
    FakeEbayTaxonomy taxonomy{ebay};

    SavedDraftFieldLimitsSceneTest()
    {
        taxonomy.setDefaultTree("EBAY_US", "0", "130");
        taxonomy.setItemAspects("0", cardCategoryID, R"({"aspects":[{"localizedAspectName":"Sport",
            "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
        taxonomy.setConditionPolicy("EBAY_US", cardCategoryID,
                                    FakeEbayTaxonomy::tradingCardConditionPolicy(cardCategoryID));
    }

    std::vector<LimitedField> fields()
    {
        const auto value = [](std::string name) {
            return [name](const ListingEditorSnapshot& snapshot) { return snapshot.fieldValue(name); };
        };
        return {
            {"title", "itemTitleField", "fieldText", 80, longText('T', 85),
             [](const ListingEditorSnapshot& s) { return s.title; }, false},
            {"custom label", "customLabelField", "fieldText", 50, longText('S', 55),
             [](const ListingEditorSnapshot& s) { return s.sku; }, false},
            {"item specific", "specificRow_Brand", "fieldText", 65, longText('B', 70), value("Brand"), false},
            {"condition description", "conditionDescriptionEditor", "descriptionText", 1000, longText('C', 1005),
             [](const ListingEditorSnapshot& s) { return s.conditionDescription; }, false},
            {"certification number", "conditionRow_certificationnumber", "fieldText", 30, longText('Q', 40),
             value("Certification Number"), true},
        };
    }

    /// A lamp holding every long value but the card's, and a graded card holding its certification number.
    std::pair<SavedListingDraft, SavedListingDraft> drafts(const std::vector<LimitedField>& table)
    {
        SavedListingDraft lamp = makeDraft("Brass lamp");
        SavedListingDraft card = makeDraft("1989 Upper Deck Ken Griffey Jr. #1 Rookie");
        ListingEditorSnapshot& lampSnapshot = lamp.editorSnapshot;
        lampSnapshot.title = table[0].stored;
        lampSnapshot.sku = table[1].stored;
        lampSnapshot.recommendedFieldNames = {"Brand"};
        lampSnapshot.fieldValuesByName["Brand"] = table[2].stored;
        lampSnapshot.conditionDescription = table[3].stored;
        ListingEditorSnapshot& cardSnapshot = card.editorSnapshot;
        cardSnapshot.categoryID = cardCategoryID;
        cardSnapshot.categoryPath = "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles";
        cardSnapshot.condition = "Graded";
        cardSnapshot.fieldValuesByName = {{"Professional Grader", "Professional Sports Authenticator (PSA)"},
                                          {"Grade", "9"},
                                          {"Certification Number", table[4].stored}};
        return {lamp, card};
    }

    std::string working(const Uuid& id, const LimitedField& field)
    {
        return field.read(copies().savedDraftSnapshot(id, stored(id).editorSnapshot));
    }

    /// The saved draft editor over both drafts, the lamp shown.
    auto openEditor(const SavedListingDraft& lamp, const SavedListingDraft& card)
    {
        open({lamp, card});
        show({lamp.id, card.id}, lamp.id);
        return detailPaneScene(QSize(900, 4000));
    }

    /// The field's text input once its draft shows it, or null. The card's
    /// rows come with its category's condition policy, fetched from eBay as it opens.
    QQuickItem* inputOf(QuickScene& scene, const LimitedField& field, const SavedListingDraft& lamp,
                        const SavedListingDraft& card)
    {
        if (field.isCard) show({lamp.id, card.id}, card.id);
        QQuickItem* holder = nullptr;
        const bool shown = scene.waitUntil(
            [&] { return (holder = qobject_cast<QQuickItem*>(scene.find(QString::fromLatin1(field.holder)))); },
            std::chrono::seconds(20));
        return shown ? holder->findChild<QQuickItem*>(QString::fromLatin1(field.input)) : nullptr;
    }
};

TEST_F(SavedDraftFieldLimitsSceneTest, AValuePastItsLimitIsShortenedOnlyByTheSellersKeysAndSavedWhole)
{
    const std::vector<LimitedField> table = fields();
    const auto [lamp, card] = drafts(table);
    auto scene = openEditor(lamp, card);

    for (const LimitedField& field : table) {
        SCOPED_TRACE(field.name);
        const Uuid& id = field.isCard ? card.id : lamp.id;
        QQuickItem* input = inputOf(*scene, field, lamp, card);
        ASSERT_NE(input, nullptr);
        QQuickItem* holder = qobject_cast<QQuickItem*>(scene->find(QString::fromLatin1(field.holder)));
        const QString whole = QString::fromStdString(field.stored);
        const auto shown = [&] { return input->property("text").toString(); };
        ASSERT_TRUE(scene->waitUntil([&] { return shown() == whole; })) << "shown whole: " << shown().size();

        // Marked where it stands: the box's outline, or the counter of the multi-line editor.
        if (QQuickItem* box = holder->findChild<QQuickItem*>(QStringLiteral("fieldBox"))) {
            const auto* border = box->property("border").value<QObject*>();
            ASSERT_NE(border, nullptr);
            EXPECT_EQ(border->property("color").value<QColor>(), FieldEditorRules::boxOutlineColor(true));
        } else {
            QQuickItem* counter = holder->findChild<QQuickItem*>(QStringLiteral("descriptionCounter"));
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->property("text").toString(), QStringLiteral("%1/%2").arg(whole.size()).arg(field.limit));
        }

        scene->click(input);
        ASSERT_TRUE(input->hasActiveFocus());
        input->setProperty("cursorPosition", whole.size());
        scene->pressKey(Qt::Key_Backspace);
        EXPECT_EQ(working(id, field), field.stored.substr(0, field.stored.size() - 1)) << "BackSpace takes one";
        input->setProperty("cursorPosition", 0);
        scene->pressKey(Qt::Key_Delete);
        EXPECT_EQ(working(id, field), field.stored.substr(1, field.stored.size() - 2)) << "Delete takes one";
        EXPECT_EQ(shown().toStdString(), field.stored.substr(1, field.stored.size() - 2));

        for (int undo = 0; undo < 2 && working(id, field) != field.stored; ++undo)
            scene->pressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(working(id, field), field.stored) << "Undo brings the whole value back";
        EXPECT_EQ(shown(), whole);

        input->setProperty("cursorPosition", whole.size());
        scene->pressKey(Qt::Key_Backspace);
        scene->typeText(QStringLiteral("Z"));
        EXPECT_EQ(working(id, field), field.stored.substr(0, field.stored.size() - 1)) << "no growth past the limit";
        EXPECT_EQ(shown().toStdString(), field.stored.substr(0, field.stored.size() - 1));
        // The refused key left the history alone: Undo still brings back what BackSpace took.
        scene->pressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(working(id, field), field.stored) << "Undo after a refused key";
        input->setProperty("cursorPosition", whole.size());
        scene->pressKey(Qt::Key_Backspace);
        EXPECT_EQ(working(id, field), field.stored.substr(0, field.stored.size() - 1));
    }
    scene->saveScreenshot(QStringLiteral("SavedDraftFieldPastItsLimit"));

    autosave();
    const std::vector<SavedListingDraft> onDisk = draftsOnDisk();
    for (const LimitedField& field : table) {
        SCOPED_TRACE(field.name);
        const Uuid& id = field.isCard ? card.id : lamp.id;
        const auto saved = std::find_if(onDisk.begin(), onDisk.end(), [&](const auto& d) { return d.id == id; });
        ASSERT_NE(saved, onDisk.end());
        EXPECT_EQ(field.read(saved->editorSnapshot), field.stored.substr(0, field.stored.size() - 1))
            << "the autosave writes what the seller left";
    }
}

TEST_F(SavedDraftFieldLimitsSceneTest, APasteTheLimitCutsKeepsWhatFitsAndOneUndoBringsTheValueBack)
{
    const std::vector<LimitedField> table = fields();
    const auto [lamp, card] = drafts(table);
    auto scene = openEditor(lamp, card);

    for (const LimitedField& field : table) {
        SCOPED_TRACE(field.name);
        const Uuid& id = field.isCard ? card.id : lamp.id;
        QQuickItem* input = inputOf(*scene, field, lamp, card);
        ASSERT_NE(input, nullptr);
        const auto shown = [&] { return input->property("text").toString().toStdString(); };
        ASSERT_TRUE(scene->waitUntil([&] { return shown() == field.stored; }));

        scene->click(input);
        ASSERT_TRUE(input->hasActiveFocus());
        const auto selectAll = [&] {
            QMetaObject::invokeMethod(input, "selectAll");
            ASSERT_EQ(input->property("selectedText").toString().size(), static_cast<qsizetype>(shown().size()));
        };
        selectAll();
        // Pasted over the whole value, the paste may take as much room as the value held.
        const std::string pasted = longText('P', field.stored.size() + 20);
        scene->paste(QString::fromStdString(pasted));
        const std::string kept = pasted.substr(0, field.stored.size());
        EXPECT_EQ(shown(), kept);
        EXPECT_EQ(working(id, field), kept);

        scene->pressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown(), field.stored) << "one Undo takes the paste back";
        EXPECT_EQ(working(id, field), field.stored);
        scene->pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(working(id, field), kept) << "Redo brings the kept part again";

        // A paste that fits is the box's own.
        selectAll();
        scene->paste(QStringLiteral("Short"));
        EXPECT_EQ(working(id, field), "Short");
        scene->pressKey(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(working(id, field), kept);
    }
}

} // namespace
} // namespace quendral
