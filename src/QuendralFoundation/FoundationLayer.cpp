// The platform layer; each module wraps one library in its own .cpp.
