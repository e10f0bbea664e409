namespace GammaRules {
int compute();
} // namespace GammaRules
