/*
 * Turns four key constants of the publish-field domain into QString values through one helper, so
 * the getters QML reads add no spelling of their own.
 */
#include "QuendralMornex/DraftSections/DraftPackageFieldKeys.h"

#include <string_view>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral {

namespace {

QString draftPackageKeyText(std::string_view key)
{
    // The length goes along explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

QString DraftPackageFieldKeys::dimensionLength()
{
    return draftPackageKeyText(EbayDraftPublishFieldKey::packageDimensionLength);
}

QString DraftPackageFieldKeys::dimensionWidth()
{
    return draftPackageKeyText(EbayDraftPublishFieldKey::packageDimensionWidth);
}

QString DraftPackageFieldKeys::dimensionHeight()
{
    return draftPackageKeyText(EbayDraftPublishFieldKey::packageDimensionHeight);
}

QString DraftPackageFieldKeys::irregularPackage()
{
    return draftPackageKeyText(EbayDraftPublishFieldKey::irregularPackage);
}

} // namespace quendral
