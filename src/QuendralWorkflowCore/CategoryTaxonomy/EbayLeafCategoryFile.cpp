#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"

#include <system_error>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"

namespace quendral {

namespace Storage = EbayCategoryHierarchyStorageCoordinator;

namespace {

// Ids are ASCII digits in practice; compare those without Unicode case folding.
bool leafIDEquals(std::string_view stored, std::string_view wanted)
{
    const auto isAscii = [](std::string_view text) {
        for (unsigned char c : text) {
            if (c >= 0x80) return false;
        }
        return true;
    };
    if (!isAscii(stored) || !isAscii(wanted)) return text::equalsCaseInsensitive(stored, wanted);
    if (stored.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        auto a = static_cast<unsigned char>(stored[i]);
        auto b = static_cast<unsigned char>(wanted[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

} // namespace

EbayLeafCategoryFile::EbayLeafCategoryFile(std::filesystem::path file) : file_(std::move(file)) {}

std::shared_ptr<const EbayLeafCategoryFile::Contents> EbayLeafCategoryFile::contents() const
{
    Stamp stamp;
    std::error_code error;
    stamp.size = std::filesystem::file_size(file_, error);
    if (!error) {
        const auto written = std::filesystem::last_write_time(file_, error);
        stamp.modificationTicks = static_cast<long long>(written.time_since_epoch().count());
        stamp.exists = !error;
    }
    if (!stamp.exists) stamp = Stamp{};

    const std::lock_guard lock(mutex_);
    if (contents_ && stamp_ == stamp) return contents_;

    auto loaded = std::make_shared<Contents>();
    if (stamp.exists) {
        try {
            if (const auto bytes = files::readFileIfExists(file_)) {
                const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
                if (text::isValidUtf8(content)) {
                    loaded->categories = Storage::parseStoredCategories(content);
                    loaded->headerCategoryTreeID = Storage::headerCategoryTreeID(content);
                }
            }
        } catch (const std::exception&) {
            // An unreadable file reads as no categories, like a missing one.
        }
        for (const auto& option : loaded->categories) {
            if (!option.categoryID.empty()) {
                loaded->containsCategoryIDs = true;
                break;
            }
        }
        ++loadCount_;
    }
    stamp_ = stamp;
    contents_ = std::move(loaded);
    return contents_;
}

std::shared_ptr<const std::vector<EbayCategoryOption>> EbayLeafCategoryFile::categories() const
{
    auto current = contents();
    return {current, &current->categories};
}

std::optional<EbayCategoryOption> EbayLeafCategoryFile::categoryWithID(std::string_view categoryID) const
{
    const std::string wanted = text::trimmed(categoryID);
    if (wanted.empty()) return std::nullopt;
    const auto current = contents();
    for (const auto& option : current->categories) {
        if (leafIDEquals(option.categoryID, wanted)) return option;
    }
    return std::nullopt;
}

std::optional<EbayCategoryOption> EbayLeafCategoryFile::categoryWithPath(std::string_view categoryPath) const
{
    const std::string wanted = text::trimmed(categoryPath);
    if (wanted.empty()) return std::nullopt;
    const auto current = contents();
    for (const auto& option : current->categories) {
        if (text::equalsCaseInsensitive(option.categoryPath, wanted)) return option;
    }
    return std::nullopt;
}

EbayCategoryOption EbayLeafCategoryFile::resolveCategoryOption(const EbayCategoryOption& option) const
{
    return Storage::resolveCategoryOption(contents()->categories, option);
}

int EbayLeafCategoryFile::loadCount() const
{
    const std::lock_guard lock(mutex_);
    return loadCount_;
}

} // namespace quendral
