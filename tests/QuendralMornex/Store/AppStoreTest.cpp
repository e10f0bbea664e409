#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include "QuendralCore/AppIdentity.h"
#include "QuendralMornex/Platform/SecureStorage.h"

namespace quendral {
namespace {

TEST(AppStore, ResolvesItsDataFolderAndSecureStore)
{
    // No data folder: the user's own, with the shared Secret Service store.
    AppStore userStore;
    EXPECT_EQ(userStore.appDirectoryURL(), AppIdentity::resolvedAppSupportDirectoryURL());
    EXPECT_EQ(userStore.secureStore(), DefaultQuendralMornexSecureStoreHolder::shared());
    EXPECT_FALSE(userStore.lastErrorMessage());

    // A data folder without a secure store: secrets stay in memory.
    AppStore folderStore(std::filesystem::path("/tmp/quendral-folder-store"));
    EXPECT_EQ(folderStore.appDirectoryURL(), std::filesystem::path("/tmp/quendral-folder-store"));
    ASSERT_TRUE(folderStore.secureStore());
    EXPECT_NE(folderStore.secureStore(), DefaultQuendralMornexSecureStoreHolder::shared());
    folderStore.secureStore()->setString("value", "key");
    AppStore otherFolderStore(std::filesystem::path("/tmp/quendral-folder-store"));
    EXPECT_FALSE(otherFolderStore.secureStore()->data("key"));

    // A given secure store is used as it is.
    auto given = std::make_shared<VolatileSecureValueStore>();
    AppStore givenStore(std::nullopt, given);
    EXPECT_EQ(givenStore.secureStore(), given);
}

TEST(AppStore, PublishesItsLastError)
{
    AppStore store(std::filesystem::path("/tmp/quendral-folder-store"));
    int changes = 0;
    QObject::connect(&store, &AppStore::lastErrorMessageChanged, [&] { ++changes; });
    store.setLastErrorMessage("Failed to initialize app storage: disk full");
    store.setLastErrorMessage("Failed to initialize app storage: disk full");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.lastErrorMessageText(), QStringLiteral("Failed to initialize app storage: disk full"));
    store.setLastErrorMessage(std::nullopt);
    EXPECT_TRUE(store.lastErrorMessageText().isNull());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace quendral
