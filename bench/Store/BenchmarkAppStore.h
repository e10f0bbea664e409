#pragma once
// The store the store benchmarks measure: on a scratch folder of their own,
// with a volatile secure store, a fixed clock and every service address at a
// closed loopback port, so that nothing a benchmark does leaves the machine.

#include <QCoreApplication>

#include <filesystem>
#include <functional>
#include <memory>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral::bench {

/// Starts over on an empty `root` (removing what an earlier run left there).
inline std::unique_ptr<AppStore> makeBenchmarkAppStore(const std::filesystem::path& root, std::function<Date()> now)
{
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication application(argc, argv);
    std::filesystem::remove_all(root);
    return std::make_unique<AppStore>(
        AppStore::Environment{.appFolder = root / "Quendral Mornex",
                              .legacyAppFolder = std::nullopt,
                              .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                  std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                              .now = std::move(now),
                              .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
}

} // namespace quendral::bench
