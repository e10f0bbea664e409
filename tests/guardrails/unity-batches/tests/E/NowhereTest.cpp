namespace {

using namespace NowhereRules;

int nowhereValue() { return 1; }

} // namespace
