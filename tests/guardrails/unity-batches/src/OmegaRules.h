namespace OmegaRules {
int omega();
} // namespace OmegaRules
