namespace fixture::BetaRules {
struct Dependencies {};
int measure();
} // namespace fixture::BetaRules
