#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"

#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace Rules = DraftCategoryPickerRules;

CategoryPickerModel::CategoryPickerModel(FavoriteStore store, QObject* parent)
    : QObject(parent),
      store_(std::move(store)),
      favoriteRows_(new CategoryRowsModel(this)),
      suggestionRows_(new CategoryRowsModel(this)),
      categoryRows_(new CategoryRowsModel(this))
{
    const CategoryRowsModel::Actions actions{
        .activate =
            [this](const CategoryRowsModel::Row& row) {
                if (row.showsChevron) {
                    openLevel(row.title);
                } else if (row.category) {
                    choose(*row.category);
                }
            },
        .toggleFavorite = [this](const CategoryRowsModel::Row& row) { toggleFavorite(*row.category); },
    };
    favoriteRows_->setActions(actions);
    suggestionRows_->setActions(actions);
    categoryRows_->setActions(actions);
}

void CategoryPickerModel::open(Opening opening)
{
    opening_ = std::move(opening);
    prepared_ = Rules::preparedCategoryList(opening_.allCategories);
    searchText_.clear();
    navigationSegments_.clear();
    feedbackMessage_.reset();
    feedbackIsWarning_ = false;
    isOpen_ = true;
    if (store_.reconcileFavorites) store_.reconcileFavorites();
    activeSegment_ = CategoryBrowseSegment::favorites;
    setFavorites(store_.favoriteOptions ? store_.favoriteOptions() : std::vector<EbayCategoryOption>{});
    refreshRows();
}

void CategoryPickerModel::close()
{
    if (!isOpen_) return;
    isOpen_ = false;
    opening_ = {};
    prepared_.reset();
    searchText_.clear();
    navigationSegments_.clear();
    favorites_.clear();
    favoriteKeys_.clear();
    feedbackMessage_.reset();
    feedbackIsWarning_ = false;
    refreshRows();
    if (onClose_) onClose_();
}

void CategoryPickerModel::setSearchText(const QString& text)
{
    std::string value = text.toStdString();
    if (value == searchText_) return;
    searchText_ = std::move(value);
    refreshRows();
}

QString CategoryPickerModel::activeSegmentText() const
{
    return QString::fromUtf8(categoryBrowseSegmentTable.raw(activeSegment_));
}

void CategoryPickerModel::setActiveSegment(CategoryBrowseSegment segment)
{
    if (segment == activeSegment_) return;
    activeSegment_ = segment;
    refreshRows();
}

void CategoryPickerModel::setActiveSegmentText(const QString& segment)
{
    if (const auto value = categoryBrowseSegmentTable.fromRaw(segment.toStdString())) setActiveSegment(*value);
}

QString CategoryPickerModel::favoriteSegmentLabel() const
{
    return QString::fromStdString(Rules::favoriteSegmentLabel(favorites_.size()));
}

QString CategoryPickerModel::selectedCategoryText() const
{
    return QString::fromStdString(Rules::formattedCategoryPath(opening_.currentCategory.categoryPath));
}

bool CategoryPickerModel::currentCategoryIsFavorite() const { return isFavorite(opening_.currentCategory); }

bool CategoryPickerModel::showsFeedback() const { return feedbackMessage_ && !text::isBlank(*feedbackMessage_); }

QStringList CategoryPickerModel::navigationSegments() const
{
    QStringList segments;
    for (const auto& segment : navigationSegments_) segments << QString::fromStdString(segment);
    return segments;
}

QString CategoryPickerModel::breadcrumb() const
{
    return QString::fromStdString(text::join(navigationSegments_, " > "));
}

QString CategoryPickerModel::favoritesEmptyTitle() const
{
    return isSearching() ? QStringLiteral("No matching favorites.") : QStringLiteral("No favorites yet.");
}

QString CategoryPickerModel::favoritesEmptyMessage() const
{
    return isSearching() ? QStringLiteral("Switch to All Categories to browse the full taxonomy.")
                         : QStringLiteral("Open All Categories and tap the star on a leaf category to save it here.");
}

void CategoryPickerModel::choose(const EbayCategoryOption& category)
{
    if (!isOpen_) return;
    // The callback may close the picker (its caller's state goes), which drops the opening.
    const auto onSelect = opening_.onSelect;
    if (onSelect) onSelect(category);
    close();
}

void CategoryPickerModel::toggleFavorite(const EbayCategoryOption& category)
{
    if (!isOpen_ || !store_.toggleFavorite) return;
    const FavoriteDraftCategoryToggleResult result = store_.toggleFavorite(category);
    if (Rules::rereadsFavoritesAfterToggle(result)) {
        setFavorites(store_.favoriteOptions ? store_.favoriteOptions() : std::vector<EbayCategoryOption>{});
    }
    if (const auto feedback = Rules::favoriteToggleFeedback(result, favorites_.size())) {
        feedbackMessage_ = feedback->message;
        feedbackIsWarning_ = feedback->isWarning;
    }
    refreshRows();
}

void CategoryPickerModel::openLevel(const std::string& segment)
{
    if (!isOpen_) return;
    navigationSegments_.push_back(segment);
    refreshRows();
}

void CategoryPickerModel::goBack()
{
    if (navigationSegments_.empty()) return;
    navigationSegments_.pop_back();
    refreshRows();
}

void CategoryPickerModel::setFavorites(std::vector<EbayCategoryOption> favorites)
{
    favorites_ = std::move(favorites);
    favoriteKeys_.clear();
    for (const auto& favorite : favorites_) {
        if (auto key = Rules::categoryKey(favorite)) favoriteKeys_.insert(std::move(*key));
    }
    if (favorites_.empty() && activeSegment_ == CategoryBrowseSegment::favorites) {
        activeSegment_ = CategoryBrowseSegment::allCategories;
    }
}

bool CategoryPickerModel::isFavorite(const EbayCategoryOption& category) const
{
    const auto key = Rules::categoryKey(category);
    return key && favoriteKeys_.contains(*key);
}

const std::vector<EbayCategoryOption>& CategoryPickerModel::allCategories() const
{
    return categoryListOrEmpty(opening_.allCategories);
}

CategoryRowsModel::Row CategoryPickerModel::categoryRow(const EbayCategoryOption& category, bool isFavorited) const
{
    return {.id = category.categoryPath,
            .title = Rules::formattedCategoryPath(category.categoryPath),
            .showsStar = true,
            .isFavorited = isFavorited,
            .category = category};
}

void CategoryPickerModel::refreshRows()
{
    std::vector<CategoryRowsModel::Row> favoriteRows;
    std::vector<CategoryRowsModel::Row> suggestionRows;
    std::vector<CategoryRowsModel::Row> categoryRows;
    if (isOpen_ && activeSegment_ == CategoryBrowseSegment::favorites) {
        const bool searching = isSearching();
        const std::vector<EbayCategoryOption> favorites =
            searching ? Rules::searchResults(searchText_, favorites_, Rules::favoriteSearchLimit) : favorites_;
        for (const auto& favorite : favorites) favoriteRows.push_back(categoryRow(favorite, true));
        if (!searching) {
            for (const auto& suggestion : Rules::filteredSuggestedCategories(opening_.suggestedCategories, favorites_,
                                                                             opening_.currentCategory)) {
                suggestionRows.push_back(categoryRow(suggestion, isFavorite(suggestion)));
            }
        }
    } else if (isOpen_ && prepared_) {
        if (isSearching()) {
            for (const auto& category :
                 Rules::searchResults(searchText_, allCategories(), *prepared_, Rules::allCategoriesSearchLimit)) {
                categoryRows.push_back(categoryRow(category, isFavorite(category)));
            }
        } else {
            for (auto& row : Rules::hierarchyRows(navigationSegments_, allCategories(), *prepared_)) {
                const bool isFavorited = row.category && isFavorite(*row.category);
                categoryRows.push_back({.id = std::move(row.id),
                                        .title = std::move(row.title),
                                        .showsChevron = row.hasChildren,
                                        .showsStar = row.category.has_value(),
                                        .isFavorited = isFavorited,
                                        .category = std::move(row.category)});
            }
        }
    }
    favoriteRows_->setRows(std::move(favoriteRows));
    suggestionRows_->setRows(std::move(suggestionRows));
    categoryRows_->setRows(std::move(categoryRows));
    emit changed();
}

} // namespace quendral
