namespace {

// Doesn't define it: calls the one a file before it would define.
int usesHelper() { return '"' + alphaHelper() + '"'; }

} // namespace
