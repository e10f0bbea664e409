namespace AlphaRules {
struct Dependencies {};
int run();
} // namespace AlphaRules
