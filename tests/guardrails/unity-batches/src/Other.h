namespace Other {
int alphaHelper();
struct Box {
    int alphaHelper = 0;
};
} // namespace Other
