#pragma once
// Planted operators for the FunctionSizes guardrail's own test; never compiled.

namespace planted {

struct Scorer {
    // Listed at its size under its operator's name.
    // clang-format off
    int operator()(int score) const
    {


















































































        return score;
    }
    // clang-format on

    bool operator<(const Scorer&) const { return false; }
};

} // namespace planted
