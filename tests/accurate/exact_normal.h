// The exact values of the normal distribution at 50 decimal digits
// (Boost.Multiprecision), against which the true values are measured in units
// in the last place of the double.
#pragma once

#include <algorithm>
#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>

namespace normcalc::exact_normal {

using Exact = boost::multiprecision::cpp_bin_float_50;

inline const Exact kSqrt2 = boost::multiprecision::sqrt(Exact(2));

inline Exact ExactSf(double x) { return boost::math::erfc(Exact(x) / kSqrt2) / 2; }
inline Exact ExactPdf(const Exact& x) {
  return boost::multiprecision::exp(-x * x / 2) /
         boost::multiprecision::sqrt(2 * boost::math::constants::pi<Exact>());
}

// The x whose upper tail is tail, by Newton's steps on the 50-digit tail from
// a start near it: each step doubles the correct digits, and the root is the
// one x with that tail, so a wrong start cannot end on a wrong answer.
inline Exact ExactUpperQuantile(const Exact& tail, double start) {
  Exact x = start;
  for (int step = 0; step < 6; ++step) {
    x += (boost::math::erfc(x / kSqrt2) / 2 - tail) / ExactPdf(x);
  }
  return x;
}

// |answer - exact| in units of the last place of the double nearest exact
// (the subnormals' spacing below the normal range); beyond the largest double
// 0 for the infinity of its sign and infinitely many units for anything else.
inline double UlpsFrom(double answer, const Exact& exact) {
  const double nearest = exact.convert_to<double>();
  if (std::isinf(nearest)) return answer == nearest ? 0 : std::numeric_limits<double>::infinity();
  if (nearest == 0 && answer == 0) return 0;
  int exponent = 0;
  std::frexp(nearest, &exponent);
  const int ulpExponent = std::max(exponent - std::numeric_limits<double>::digits,
                                   std::numeric_limits<double>::min_exponent - 53);
  const Exact ulp = boost::multiprecision::ldexp(Exact(1), ulpExponent);
  return boost::multiprecision::abs((Exact(answer) - exact) / ulp).convert_to<double>();
}

// P(a < Z < b) at 50 digits from the form that cancels least: the areas from
// 0 below 1 (their sum across 0), the tails from 1 on; narrow intervals keep
// more than 30 of the digits.
inline Exact ExactBetween(double a, double b) {
  if (b <= 0) return ExactBetween(-b, -a);
  const Exact lower = Exact(a) / kSqrt2;
  const Exact upper = Exact(b) / kSqrt2;
  if (a < 1) return (boost::math::erf(upper) - boost::math::erf(lower)) / 2;
  return (boost::math::erfc(lower) - boost::math::erfc(upper)) / 2;
}

}  // namespace normcalc::exact_normal
