#pragma once
// The proportions of a photo as it is displayed, read from the image file's
// header (never its pixels) and the photo's stored rotation, and the size of
// the large preview card every gallery of the window draws from them.

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>

namespace quendral {

class PreviewAspectRatio : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The preview's box, in points.
    static constexpr double maximumPreviewWidth = 430;
    static constexpr double maximumPreviewHeight = 272;

    /// The rotation rounded to whole degrees (halves away from zero) turns the
    /// photo a quarter: 90 or 270 either way round, after whole turns.
    static bool isQuarterTurn(double rotationDegrees);
    /// Displayed width over displayed height; 1 when the file is missing,
    /// not an image, or its header lacks a positive size.
    static double previewImageAspectRatio(const std::filesystem::path& file, double rotationDegrees);
    /// The largest size with the ratio inside the preview's box; the whole box
    /// for a ratio that is not positive.
    static QSizeF previewSize(double aspectRatio);

    Q_INVOKABLE double aspectRatio(const QUrl& imageURL, double rotationDegrees) const;
    Q_INVOKABLE QSizeF previewSizeFor(const QUrl& imageURL, double rotationDegrees) const;
};

} // namespace quendral
