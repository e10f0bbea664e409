#include "QuendralFoundation/CancellationScope.h"

namespace quendral {

namespace {

thread_local const CancellationScope* currentScope = nullptr;

} // namespace

CancellationScope::CancellationScope(const CancellationToken* token, Reach reach)
    : token_(token ? std::optional<CancellationToken>(*token) : std::nullopt),
      reach_(reach),
      outer_(currentScope),
      previous_(currentScope)
{
    currentScope = this;
}

CancellationScope::CancellationScope(Carried, const CancellationScope* outer) : outer_(outer), previous_(currentScope)
{
    currentScope = this;
}

CancellationScope::~CancellationScope() { currentScope = previous_; }

const CancellationScope* CancellationScope::current() { return currentScope; }

std::vector<CancellationToken> CancellationScope::tokensEndingWorkFromNow() const
{
    std::vector<CancellationToken> tokens;
    for (const CancellationScope* scope = this; scope; scope = scope->outer_) {
        if (!scope->token_) continue;
        if (scope->token_->isCancelled()) {
            if (scope->reach_ == Reach::all) throw CancellationError();
            continue;
        }
        tokens.push_back(*scope->token_);
    }
    return tokens;
}

} // namespace quendral
