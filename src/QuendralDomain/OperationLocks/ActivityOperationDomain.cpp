#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral {

namespace {

bool carriesEntity(AppOperationScope::Kind kind)
{
    return kind == AppOperationScope::Kind::savedDraft || kind == AppOperationScope::Kind::postRunDraft;
}

} // namespace

bool AppOperationScope::blocks(const AppOperationScope& other) const
{
    if (kind == Kind::app) return true;
    if (kind == Kind::workspace && other.kind == Kind::sellerActiveListings) return true;
    return *this == other;
}

bool operator==(const AppOperationScope& a, const AppOperationScope& b)
{
    if (a.kind != b.kind) return false;
    return !carriesEntity(a.kind) || a.entityID == b.entityID;
}

bool operator==(const AppOperationStatus& a, const AppOperationStatus& b)
{
    if (a.kind != b.kind) return false;
    const bool carriesMessage = a.kind == AppOperationStatus::Kind::failed ||
                                a.kind == AppOperationStatus::Kind::partlySucceeded;
    return !carriesMessage || a.message == b.message;
}

} // namespace quendral
