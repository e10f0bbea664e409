#pragma once
// The category picker's state while it is open: what it was opened with (the
// current category, the caller's suggestions, the whole category list and
// what a choice does), the search text, the tree level and the browse mode,
// the favourites as last read from the store and the favourite toggle's
// message. It knows nothing of its callers: the run setup and the draft
// editors each open it with their own category and choice.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralMornex/CategoryPicker/CategoryRowsModel.h"
#include "QuendralWorkflowCore/CategoryPicker/DraftCategoryPickerRules.h"

namespace quendral {

class CategoryPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its category pickers.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    /// "favorites" or "allCategories".
    Q_PROPERTY(QString activeSegment READ activeSegmentText WRITE setActiveSegmentText NOTIFY changed)
    Q_PROPERTY(QString favoriteSegmentLabel READ favoriteSegmentLabel NOTIFY changed)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY changed)
    /// The current category's path as the seller reads it.
    Q_PROPERTY(QString selectedCategoryText READ selectedCategoryText NOTIFY changed)
    Q_PROPERTY(bool currentCategoryIsFavorite READ currentCategoryIsFavorite NOTIFY changed)
    Q_PROPERTY(QString favoriteFeedbackMessage READ favoriteFeedbackMessage NOTIFY changed)
    Q_PROPERTY(bool favoriteFeedbackIsWarning READ favoriteFeedbackIsWarning NOTIFY changed)
    /// A message that is not blank.
    Q_PROPERTY(bool showsFeedback READ showsFeedback NOTIFY changed)
    Q_PROPERTY(QStringList navigationSegments READ navigationSegments NOTIFY changed)
    /// The tree level's segments joined by " > ".
    Q_PROPERTY(QString breadcrumb READ breadcrumb NOTIFY changed)
    /// "Back" and the breadcrumb: below the top level, while not searching.
    Q_PROPERTY(bool showsBackAndBreadcrumb READ showsBackAndBreadcrumb NOTIFY changed)
    /// The favourites segment's placeholder when it lists nothing.
    Q_PROPERTY(bool showsFavoritesEmptyState READ showsFavoritesEmptyState NOTIFY changed)
    Q_PROPERTY(QString favoritesEmptyTitle READ favoritesEmptyTitle NOTIFY changed)
    Q_PROPERTY(QString favoritesEmptyMessage READ favoritesEmptyMessage NOTIFY changed)
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY changed)
    /// Points above the suggestions: 4 without favourites, 10 with.
    Q_PROPERTY(int suggestionsTopPadding READ suggestionsTopPadding NOTIFY changed)
    /// "No matching categories." under all categories.
    Q_PROPERTY(bool showsNoMatchingCategories READ showsNoMatchingCategories NOTIFY changed)
    /// The favourites, or the favourites matching the search.
    Q_PROPERTY(quendral::CategoryRowsModel* favoriteRows READ favoriteRows CONSTANT)
    /// The suggestions left after the favourites; empty while searching.
    Q_PROPERTY(quendral::CategoryRowsModel* suggestionRows READ suggestionRows CONSTANT)
    /// All categories: the search results, else the tree level.
    Q_PROPERTY(quendral::CategoryRowsModel* categoryRows READ categoryRows CONSTANT)

public:
    /// The store's favourite operations, all synchronous.
    struct FavoriteStore {
        std::function<std::vector<EbayCategoryOption>()> favoriteOptions;
        std::function<FavoriteDraftCategoryToggleResult(const EbayCategoryOption&)> toggleFavorite;
        std::function<void()> reconcileFavorites;
    };

    /// What an opener hands the picker.
    struct Opening {
        /// May be blank: shown as no category.
        EbayCategoryOption currentCategory{};
        /// In the caller's order.
        std::vector<EbayCategoryOption> suggestedCategories{};
        /// Every selectable category, in the store's order.
        SharedCategoryList allCategories{};
        /// Receives the chosen category; the picker closes after it returns.
        std::function<void(const EbayCategoryOption&)> onSelect{};
    };

    explicit CategoryPickerModel(FavoriteStore store, QObject* parent = nullptr);

    /// Starts afresh with the opening: the favourites reconciled and read,
    /// the browse mode on them unless there are none.
    void open(Opening opening);
    /// Drops the state; runs the close hook when it was open.
    void close();
    /// What runs after every close (a choice, "Done", the window going).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    bool isOpen() const { return isOpen_; }
    QString searchText() const { return QString::fromStdString(searchText_); }
    void setSearchText(const QString& text);
    bool isSearching() const { return DraftCategoryPickerRules::isSearching(searchText_); }
    CategoryBrowseSegment activeSegment() const { return activeSegment_; }
    QString activeSegmentText() const;
    void setActiveSegment(CategoryBrowseSegment segment);
    void setActiveSegmentText(const QString& segment);
    QString favoriteSegmentLabel() const;
    int favoriteCount() const { return static_cast<int>(favorites_.size()); }
    QString selectedCategoryText() const;
    bool currentCategoryIsFavorite() const;
    QString favoriteFeedbackMessage() const { return QString::fromStdString(feedbackMessage_.value_or("")); }
    bool favoriteFeedbackIsWarning() const { return feedbackIsWarning_; }
    bool showsFeedback() const;
    QStringList navigationSegments() const;
    QString breadcrumb() const;
    bool showsBackAndBreadcrumb() const { return !navigationSegments_.empty() && !isSearching(); }
    bool showsFavoritesEmptyState() const { return favoriteRows_->count() == 0; }
    QString favoritesEmptyTitle() const;
    QString favoritesEmptyMessage() const;
    bool showsSuggestions() const { return suggestionRows_->count() > 0; }
    int suggestionsTopPadding() const { return favorites_.empty() ? 4 : 10; }
    bool showsNoMatchingCategories() const { return isSearching() && categoryRows_->count() == 0; }
    CategoryRowsModel* favoriteRows() const { return favoriteRows_; }
    CategoryRowsModel* suggestionRows() const { return suggestionRows_; }
    CategoryRowsModel* categoryRows() const { return categoryRows_; }

    const std::vector<EbayCategoryOption>& favoriteCategories() const { return favorites_; }
    const std::vector<std::string>& navigationSegmentList() const { return navigationSegments_; }

    /// `onSelect` with the category, then the picker closes.
    void choose(const EbayCategoryOption& category);
    /// Adds or removes a favourite through the store and says what happened.
    void toggleFavorite(const EbayCategoryOption& category);
    /// One level down the tree.
    void openLevel(const std::string& segment);
    /// One level up.
    Q_INVOKABLE void goBack();
    /// "Browse all categories".
    Q_INVOKABLE void showAllCategories() { setActiveSegment(CategoryBrowseSegment::allCategories); }
    /// "Done": closes without a choice.
    Q_INVOKABLE void done() { close(); }

signals:
    void changed();

private:
    void setFavorites(std::vector<EbayCategoryOption> favorites);
    /// Rebuilds the lists the active segment shows (the other's are emptied).
    void refreshRows();
    CategoryRowsModel::Row categoryRow(const EbayCategoryOption& category, bool isFavorited) const;
    bool isFavorite(const EbayCategoryOption& category) const;
    const std::vector<EbayCategoryOption>& allCategories() const;

    FavoriteStore store_;
    std::function<void()> onClose_;
    bool isOpen_ = false;
    Opening opening_;
    std::shared_ptr<const DraftCategoryPickerRules::PreparedCategoryList> prepared_;
    std::string searchText_;
    std::vector<std::string> navigationSegments_;
    CategoryBrowseSegment activeSegment_ = CategoryBrowseSegment::allCategories;
    std::vector<EbayCategoryOption> favorites_;
    std::set<std::string> favoriteKeys_;
    std::optional<std::string> feedbackMessage_;
    bool feedbackIsWarning_ = false;
    CategoryRowsModel* favoriteRows_;
    CategoryRowsModel* suggestionRows_;
    CategoryRowsModel* categoryRows_;
};

} // namespace quendral
