#pragma once
// Two pending photo choices of the main window: the photo waiting for the
// "Delete photo from draft?" confirmation, and the Fill Blank Specifics photo
// choice. Each is a plain value with an identity for presentation (a dialog or
// panel keyed by it), field-by-field equality and a hash that feeds the same
// parts in order; an enumeration feeds its case's position, then its id.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Where a photo being deleted belongs: a row of the run workspace or a saved draft.
struct DraftPhotoDeletionSource {
    enum class Kind { row, savedDraft };

    Kind kind = Kind::row;
    /// The row's id or the saved draft's id.
    Uuid id{};

    static DraftPhotoDeletionSource row(Uuid rowID) { return {Kind::row, rowID}; }
    static DraftPhotoDeletionSource savedDraft(Uuid draftID) { return {Kind::savedDraft, draftID}; }

    friend bool operator==(const DraftPhotoDeletionSource&, const DraftPhotoDeletionSource&) = default;
};

struct DraftPhotoDeletionContext {
    DraftPhotoDeletionSource source{};
    Uuid imageID{};
    /// The photo's file name as imported; not part of the identity.
    std::string originalFilename{};

    /// "row-" or "saved-", the source's id, "-", the photo's id (77 or 79 characters).
    std::string id() const;

    friend bool operator==(const DraftPhotoDeletionContext&, const DraftPhotoDeletionContext&) = default;
};

/// What a Fill Blank Specifics photo choice fills: a saved draft or a draft-queue row.
struct DraftFillPhotoSelectionTarget {
    enum class Kind { savedDraft, postRunDraft };

    Kind kind = Kind::savedDraft;
    /// The saved draft's id or the row's id.
    Uuid id{};

    static DraftFillPhotoSelectionTarget savedDraft(Uuid draftID) { return {Kind::savedDraft, draftID}; }
    static DraftFillPhotoSelectionTarget postRunDraft(Uuid rowID) { return {Kind::postRunDraft, rowID}; }

    friend bool operator==(const DraftFillPhotoSelectionTarget&, const DraftFillPhotoSelectionTarget&) = default;
};

struct DraftFillPhotoSelectionPhoto {
    SavedDraftImage image{};
    /// The photo's file.
    std::filesystem::path imageFilePath{};

    const Uuid& id() const { return image.id; }

    friend bool operator==(const DraftFillPhotoSelectionPhoto&, const DraftFillPhotoSelectionPhoto&) = default;
};

struct DraftFillPhotoSelectionContext {
    Uuid id = Uuid::random();
    DraftFillPhotoSelectionTarget target{};
    std::vector<DraftFillPhotoSelectionPhoto> photos{};
    /// Shown when there are no photos to choose from.
    std::string emptyStateDescription{};

    friend bool operator==(const DraftFillPhotoSelectionContext&, const DraftFillPhotoSelectionContext&) = default;
};

} // namespace quendral

template <>
struct std::hash<quendral::DraftPhotoDeletionSource> {
    std::size_t operator()(const quendral::DraftPhotoDeletionSource& source) const noexcept;
};
template <>
struct std::hash<quendral::DraftPhotoDeletionContext> {
    std::size_t operator()(const quendral::DraftPhotoDeletionContext& context) const noexcept;
};
template <>
struct std::hash<quendral::DraftFillPhotoSelectionTarget> {
    std::size_t operator()(const quendral::DraftFillPhotoSelectionTarget& target) const noexcept;
};
template <>
struct std::hash<quendral::DraftFillPhotoSelectionPhoto> {
    std::size_t operator()(const quendral::DraftFillPhotoSelectionPhoto& photo) const noexcept;
};
template <>
struct std::hash<quendral::DraftFillPhotoSelectionContext> {
    std::size_t operator()(const quendral::DraftFillPhotoSelectionContext& context) const noexcept;
};
