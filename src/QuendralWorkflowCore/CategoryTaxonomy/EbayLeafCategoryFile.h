#pragma once
// The one reader of the leaf-category file for everything that asks it many
// times per row (pickers, category choice, favourites, draft checks). It keeps
// the parsed list in memory and reads the file again only when the file's
// size or modification time has changed, so a refresh that rewrites the file
// is seen on the next call.
//
//   EbayLeafCategoryFile leaves(folder / "ebay-us-category-paths.txt");
//   for (const auto& option : *leaves.categories()) ...
//   if (auto found = leaves.categoryWithID("9355")) ...
//
// Thread safety: one handle may be shared by any number of threads. Every
// call returns an immutable snapshot; a reload replaces the snapshot and
// never changes one a caller holds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

class EbayLeafCategoryFile {
public:
    /// What one reading of the file holds.
    struct Contents {
        /// Unique by path, sorted by path in the current locale ignoring case.
        std::vector<EbayCategoryOption> categories;
        /// From the "# category_tree_id:" header line; empty when none.
        std::string headerCategoryTreeID;
        /// Whether any category has an id.
        bool containsCategoryIDs = false;
    };

    explicit EbayLeafCategoryFile(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    /// The current contents; empty when the file is missing or unreadable.
    /// Reads the file only when its size or modification time differs from
    /// the last reading.
    std::shared_ptr<const Contents> contents() const;
    std::shared_ptr<const std::vector<EbayCategoryOption>> categories() const;

    /// The first category whose id equals the trimmed id ignoring case;
    /// nothing for a blank id.
    std::optional<EbayCategoryOption> categoryWithID(std::string_view categoryID) const;
    /// The first category whose path equals the trimmed path ignoring case.
    std::optional<EbayCategoryOption> categoryWithPath(std::string_view categoryPath) const;
    /// The stored category the option names (by id, else by path), else the option trimmed.
    EbayCategoryOption resolveCategoryOption(const EbayCategoryOption& option) const;

    /// How many times the file was read and parsed (for tests and benchmarks).
    int loadCount() const;

private:
    struct Stamp {
        std::uintmax_t size = 0;
        long long modificationTicks = 0;
        bool exists = false;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    mutable std::optional<Stamp> stamp_;
    mutable std::shared_ptr<const Contents> contents_;
    mutable int loadCount_ = 0;
};

} // namespace quendral
