// The upper tail and the density at the points g = i / 64 from 0 to 8, each
// to 106 bits as the unevaluated sum of two doubles, from which the first try
// of the true values (first_try.cpp) reaches any x within 1/128 of a point by
// a short Taylor series.
#pragma once

namespace normcalc::accurate {

inline constexpr int kTailGridStepsPerUnit = 64;
inline constexpr int kTailGridPoints = 8 * kTailGridStepsPerUnit + 1;

struct TailGridPoint {
  double tailHigh, tailLow;        // Sf(g)
  double densityHigh, densityLow;  // exp(-g^2 / 2) / sqrt(2 pi)
};

extern const TailGridPoint kTailGrid[kTailGridPoints];

}  // namespace normcalc::accurate
