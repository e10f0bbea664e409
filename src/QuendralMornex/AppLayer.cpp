// Anchors the application library; the shell's objects join it here.
namespace quendral { [[maybe_unused]] static const int quendralMornexAnchor = 0; }
