#pragma once
// Where the run setup's draft defaults start from: the stored draft defaults
// of the active seller workspace (or the pending one) in the effective
// environment, with the cached eBay account data deciding policy or legacy
// mode. Every draft-default field of the form reads these on each redraw, so
// they are kept: read again only when the workspace, its state file (size or
// modification time) or the cached account data differ from the last reading.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

namespace quendral {

class AppStore;

class RunSetupDraftDefaults {
public:
    /// `store` outlives this.
    explicit RunSetupDraftDefaults(AppStore& store) : store_(store) {}

    /// The starting draft-default values, by reserved key.
    const std::map<std::string, std::string>& initialFieldValues() const;
    /// The stored legacy shipping details in legacy mode; none otherwise.
    const std::optional<TradingShippingDetailsSnapshot>& initialLegacyShippingDetails() const;
    /// The seller workspace's stored defaults (read as the two above are).
    const EbayDraftDefaults& storedDraftDefaults() const;
    /// The cached account data of the effective environment.
    const std::optional<EbayAccountDataSnapshot>& accountSnapshot() const;

    /// How many times the workspace state file was read (for tests and benchmarks).
    int loadCount() const { return loadCount_; }

private:
    struct Stamp {
        std::filesystem::path file;
        std::uintmax_t size = 0;
        long long modificationTicks = 0;
        bool exists = false;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Reading {
        Stamp stamp;
        std::optional<EbayAccountDataSnapshot> accountSnapshot;
        EbayDraftDefaults draftDefaults;
        std::map<std::string, std::string> initialFieldValues;
        std::optional<TradingShippingDetailsSnapshot> initialLegacyShippingDetails;
    };
    const Reading& current() const;

    AppStore& store_;
    mutable std::optional<Reading> reading_;
    mutable int loadCount_ = 0;
};

} // namespace quendral
