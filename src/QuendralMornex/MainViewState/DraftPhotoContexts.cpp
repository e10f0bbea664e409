#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"

namespace quendral {
namespace {

/// Feeds one part into a running hash, in order (the boost recipe, 64-bit constant).
void feedPhotoContextHash(std::size_t& seed, std::size_t part)
{
    seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class Kind>
void feedPhotoContextCase(std::size_t& seed, Kind kind, const Uuid& id)
{
    feedPhotoContextHash(seed, static_cast<std::size_t>(kind));
    feedPhotoContextHash(seed, std::hash<Uuid>{}(id));
}

} // namespace

std::string DraftPhotoDeletionContext::id() const
{
    const char* prefix = source.kind == DraftPhotoDeletionSource::Kind::row ? "row-" : "saved-";
    return prefix + source.id.uuidString() + "-" + imageID.uuidString();
}

} // namespace quendral

std::size_t std::hash<quendral::DraftPhotoDeletionSource>::operator()(
    const quendral::DraftPhotoDeletionSource& source) const noexcept
{
    std::size_t seed = 0;
    quendral::feedPhotoContextCase(seed, source.kind, source.id);
    return seed;
}

std::size_t std::hash<quendral::DraftPhotoDeletionContext>::operator()(
    const quendral::DraftPhotoDeletionContext& context) const noexcept
{
    std::size_t seed = 0;
    quendral::feedPhotoContextCase(seed, context.source.kind, context.source.id);
    quendral::feedPhotoContextHash(seed, std::hash<quendral::Uuid>{}(context.imageID));
    quendral::feedPhotoContextHash(seed, std::hash<std::string>{}(context.originalFilename));
    return seed;
}

std::size_t std::hash<quendral::DraftFillPhotoSelectionTarget>::operator()(
    const quendral::DraftFillPhotoSelectionTarget& target) const noexcept
{
    std::size_t seed = 0;
    quendral::feedPhotoContextCase(seed, target.kind, target.id);
    return seed;
}

std::size_t std::hash<quendral::DraftFillPhotoSelectionPhoto>::operator()(
    const quendral::DraftFillPhotoSelectionPhoto& photo) const noexcept
{
    std::size_t seed = 0;
    quendral::feedPhotoContextHash(seed, std::hash<quendral::Uuid>{}(photo.image.id));
    quendral::feedPhotoContextHash(seed, std::hash<std::string>{}(photo.image.originalFilename));
    quendral::feedPhotoContextHash(seed, std::hash<std::string>{}(photo.image.storedFilename));
    quendral::feedPhotoContextHash(seed, std::hash<int>{}(photo.image.rotationDegrees));
    quendral::feedPhotoContextHash(seed, std::filesystem::hash_value(photo.imageFilePath));
    return seed;
}

std::size_t std::hash<quendral::DraftFillPhotoSelectionContext>::operator()(
    const quendral::DraftFillPhotoSelectionContext& context) const noexcept
{
    std::size_t seed = 0;
    quendral::feedPhotoContextHash(seed, std::hash<quendral::Uuid>{}(context.id));
    quendral::feedPhotoContextCase(seed, context.target.kind, context.target.id);
    for (const auto& photo : context.photos)
        quendral::feedPhotoContextHash(seed, std::hash<quendral::DraftFillPhotoSelectionPhoto>{}(photo));
    quendral::feedPhotoContextHash(seed, std::hash<std::string>{}(context.emptyStateDescription));
    return seed;
}
