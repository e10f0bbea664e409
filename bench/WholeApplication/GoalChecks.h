#pragma once
// Goals the whole-application benchmarks hold their figures to: each figure is
// reported beside its ratio to the goal's anchor ("<name>_ratio", at most 1
// when it holds), a figure over its anchor is named in the case's label, and
// the program exits non-zero once every case has run if any figure missed,
// so that a run that misses a goal cannot read as a pass.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quendral::bench {

/// Every goal missed in this process, as "case: name measured > anchor".
inline std::vector<std::string>& missedGoals()
{
    static std::vector<std::string> missed;
    return missed;
}

/// One case's goals: each check reports its ratio, and the case's label
/// ends with the goals it missed.
class GoalChecks {
public:
    GoalChecks(benchmark::State& state, std::string caseName) : state_(state), caseName_(std::move(caseName)) {}
    GoalChecks(const GoalChecks&) = delete;
    GoalChecks& operator=(const GoalChecks&) = delete;

    /// Holds `measured` to at most `anchor`; false when it missed.
    bool check(const std::string& name, double measured, double anchor)
    {
        state_.counters[name + "_ratio"] = anchor > 0 ? measured / anchor : 0;
        if (measured <= anchor) return true;
        char line[160];
        std::snprintf(line, sizeof line, "%s %.2f > %.2f", name.c_str(), measured, anchor);
        missedGoals().push_back(caseName_ + ": " + line);
        missed_ += std::string(missed_.empty() ? "" : ", ") + line;
        return false;
    }
    /// Sets the case's label: `text`, then what missed.
    void label(const std::string& text)
    {
        if (missed_.empty()) {
            state_.SetLabel(text);
        } else {
            state_.SetLabel((text.empty() ? "" : text + "; ") + "MISSED " + missed_);
        }
    }

private:
    benchmark::State& state_;
    std::string caseName_;
    std::string missed_;
};

/// Prints every goal missed; the exit status main returns.
inline int reportMissedGoals()
{
    for (const std::string& missed : missedGoals()) std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    return missedGoals().empty() ? 0 : 1;
}

} // namespace quendral::bench
