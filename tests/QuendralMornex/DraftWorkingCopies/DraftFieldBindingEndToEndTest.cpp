// The application object with two saved drafts, one shipping by legacy
// Trading terms: the seller edits that draft's title and its domestic shipping
// cost through field bindings, and after the autosave's real delay
// "saved-drafts.json" holds both drafts and one more version of the edited one.

#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;

struct DraftFieldBindingEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;

    ~DraftFieldBindingEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    std::unique_ptr<DraftFieldBinding> bind(const Uuid& id, DraftFieldBinding::Kind kind, const QString& key)
    {
        auto binding = std::make_unique<DraftFieldBinding>();
        binding->setStore(app->store());
        binding->setWorkingCopies(app->contentView()->draftWorkingCopies());
        binding->setShippingOptions(app->contentView()->legacyShippingOptions());
        binding->setDraftID(QString::fromStdString(id.uuidString()));
        binding->setKind(kind);
        binding->setFieldKey(key);
        return binding;
    }
};

TEST_F(DraftFieldBindingEndToEndTest, ATitleAndAShippingCostTypedIntoBindingsAreAutosaved)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    prepareSellerAndDraft();

    SavedListingDraft legacy = makeDraft();
    legacy.id = Uuid::random();
    legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    legacy.editorSnapshot.title = "Zenith Trans-Oceanic H500 Tube Radio";
    legacy.editorSnapshot.fieldValuesByName[std::string(Key::legacyShippingServiceCode)] = "USPSPriority";
    legacy.editorSnapshot.fieldValuesByName[std::string(Key::legacyShippingCost)] = "5.95";
    saveDraft(legacy);
    ASSERT_EQ(draftFiles().loadSavedDrafts().size(), 2U);

    auto title = bind(legacy.id, DraftFieldBinding::Kind::SnapshotText, "title");
    auto cost = bind(legacy.id, DraftFieldBinding::Kind::LegacyServiceText, "cost");
    cost->setInputFilter(DraftFieldBinding::InputFilter::Money);
    EXPECT_EQ(cost->value().toString(), "5.95");
    title->setValue("Zenith Trans-Oceanic H500 Tube Radio, Serviced");
    cost->setValue("12,50");

    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !store().drafts()->savedDraftWithID(legacy.id)->versionHistory.empty(); }, 10s));
    store().drafts()->files().flushSavedDraftWrites();
    const auto onDisk = draftFiles().loadSavedDrafts();
    ASSERT_EQ(onDisk.size(), 2U);
    const auto saved = std::find_if(onDisk.begin(), onDisk.end(), [&](const auto& d) { return d.id == legacy.id; });
    ASSERT_NE(saved, onDisk.end());
    EXPECT_EQ(saved->editorSnapshot.title, "Zenith Trans-Oceanic H500 Tube Radio, Serviced");
    EXPECT_EQ(saved->editorSnapshot.fieldValuesByName.at(std::string(Key::legacyShippingCost)), "12.50");
    ASSERT_TRUE(saved->legacyShippingDetails);
    EXPECT_EQ(saved->legacyShippingDetails->domesticServices.at(0).serviceCode, "USPSPriority");
    EXPECT_EQ(saved->legacyShippingDetails->domesticServices.at(0).cost, "12.50");
    EXPECT_EQ(saved->versionHistory.size(), 1U);
}

} // namespace
} // namespace quendral
