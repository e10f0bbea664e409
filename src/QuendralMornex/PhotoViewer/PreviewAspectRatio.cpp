/*
 * Derives a photo's displayed ratio from its pixel size and rotation, then fits that ratio into
 * the preview box. previewSizeFor() chains both steps; an unreadable photo gets ratio 1 and so a
 * 272 by 272 card.
 */
#include "QuendralMornex/PhotoViewer/PreviewAspectRatio.h"

#include <cmath>
#include <optional>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Images.h"

namespace quendral {

bool PreviewAspectRatio::isQuarterTurn(double rotationDegrees)
{
    // Rotations are whole degrees of stored photos; anything that is not a
    // usable number counts as no turn.
    if (!std::isfinite(rotationDegrees) || std::fabs(rotationDegrees) > 1e15) return false;
    // The limit above keeps this cast within range. `%` keeps the sign, so -450 leaves -90, which
    // is why the negative remainders are listed.
    const auto whole = static_cast<long long>(std::round(rotationDegrees));
    const long long remainder = whole % 360;
    return remainder == 90 || remainder == 270 || remainder == -90 || remainder == -270;
}

double PreviewAspectRatio::previewImageAspectRatio(const std::filesystem::path& file, double rotationDegrees)
{
    std::optional<PixelSize> size;
    try {
        size = images::pixelSize(file);
    } catch (...) {
        // Runs before the fallback, so what it rethrows is not turned into a ratio.
        rethrowIfCancelled();
        return 1;
    }
    if (!size || size->width <= 0 || size->height <= 0) return 1;
    const auto width = static_cast<double>(size->width);
    const auto height = static_cast<double>(size->height);
    // A 4000 by 3000 photo gives 1.33 upright and 0.75 after a quarter turn.
    return isQuarterTurn(rotationDegrees) ? height / width : width / height;
}

QSizeF PreviewAspectRatio::previewSize(double aspectRatio)
{
    // Written as a negation so that NaN is caught too.
    if (!(aspectRatio > 0) || !std::isfinite(aspectRatio)) return {maximumPreviewWidth, maximumPreviewHeight};
    // Full width is tried first: ratio 2 gives 430 by 215, while ratio 1 would need a height of
    // 430 and becomes 272 by 272.
    const double height = maximumPreviewWidth / aspectRatio;
    if (height > maximumPreviewHeight) return {maximumPreviewHeight * aspectRatio, maximumPreviewHeight};
    return {maximumPreviewWidth, height};
}

double PreviewAspectRatio::aspectRatio(const QUrl& imageURL, double rotationDegrees) const
{
    if (!imageURL.isLocalFile()) return 1;
    return previewImageAspectRatio(imageURL.toLocalFile().toStdString(), rotationDegrees);
}

QSizeF PreviewAspectRatio::previewSizeFor(const QUrl& imageURL, double rotationDegrees) const
{
    return previewSize(aspectRatio(imageURL, rotationDegrees));
}

} // namespace quendral
