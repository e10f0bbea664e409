// Anchors the layer's static library so that it exists before its first module.
namespace quendral { [[maybe_unused]] static const int quendralWorkflowCoreAnchor = 0; }
