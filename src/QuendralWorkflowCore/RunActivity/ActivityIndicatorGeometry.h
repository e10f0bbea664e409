#pragma once
// The drawn busy indicator's measures: every length follows from its size,
// and its angle from the clock alone, so every indicator on screen turns in
// step and one shown again starts at the current phase.

#include "QuendralFoundation/Date.h"

namespace quendral::ActivityIndicatorGeometry {

/// One full turn, in seconds.
inline constexpr double revolutionSeconds = 1.05;
/// The arc runs over this part of the circumference, clockwise from 3 o'clock.
inline constexpr double arcStartFraction = 0.10;
inline constexpr double arcEndFraction = 0.82;
/// The dot sits at 12 o'clock before turning: 75 % round from 3 o'clock.
inline constexpr double dotFraction = 0.75;

struct Metrics {
    double lineWidth = 0;
    double dotDiameter = 0;
    double haloDiameter = 0;
    double centreDiscDiameter = 0;
    double symbolPointSize = 0;
    friend bool operator==(const Metrics&, const Metrics&) = default;
};

Metrics metrics(double size);

/// Degrees clockwise, in [0, 360), for a frame drawn at `frameTime`:
/// 360 × (t mod 1.05) / 1.05 with t in seconds since 2001-01-01.
double rotationDegrees(Date frameTime);

} // namespace quendral::ActivityIndicatorGeometry
