#pragma once
// The listing editor's category operations run over the whole local leaf list
// (tens of thousands of entries) each time the picker opens or a row of it is
// drawn. The list is held once, shared, and whatever an operation derives from
// it (key indexes, squeezed path keys) is built once per list and reused for
// as long as that list lives.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

/// The local category list of a marketplace, in its stored order, shared: what
/// `EbayLeafCategoryFile::categories()` gives (the same pointer until the file
/// is read again, so everything prepared from it is reused until then).
using SharedCategoryList = std::shared_ptr<const std::vector<EbayCategoryOption>>;

/// An empty list for an absent one.
inline const std::vector<EbayCategoryOption>& categoryListOrEmpty(const SharedCategoryList& list)
{
    static const std::vector<EbayCategoryOption> noCategories;
    return list ? *list : noCategories;
}

/// The value `build(list)` made once per shared list (recognised by identity,
/// the few most recently used kept) and reused while the list lives. Safe to
/// call from any thread.
template <class Prepared, class Build>
std::shared_ptr<const Prepared> preparedForCategoryList(const SharedCategoryList& list, Build build)
{
    struct Entry {
        std::weak_ptr<const std::vector<EbayCategoryOption>> owner;
        const std::vector<EbayCategoryOption>* address = nullptr;
        std::shared_ptr<const Prepared> prepared;
    };
    struct Cache {
        std::mutex mutex;
        std::vector<Entry> recent;
    };
    constexpr std::size_t keptLists = 4;
    static Cache cache;
    if (!list) {
        static const std::shared_ptr<const Prepared> forNoList = std::make_shared<const Prepared>(
            build(std::vector<EbayCategoryOption>{}));
        return forNoList;
    }
    {
        const std::lock_guard lock(cache.mutex);
        std::erase_if(cache.recent, [](const Entry& entry) { return entry.owner.expired(); });
        for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
            if (it->address == list.get() && !it->owner.owner_before(list) && !list.owner_before(it->owner)) {
                auto prepared = it->prepared;
                std::rotate(cache.recent.begin(), it, it + 1);
                return prepared;
            }
        }
    }
    // Built outside the lock: two threads may both build for a new list once; either result is equal.
    auto prepared = std::make_shared<const Prepared>(build(*list));
    const std::lock_guard lock(cache.mutex);
    cache.recent.insert(cache.recent.begin(), Entry{list, list.get(), prepared});
    if (cache.recent.size() > keptLists) cache.recent.pop_back();
    return prepared;
}

} // namespace quendral
