// The natural logarithm of a long double to its full width, for the
// WebAssembly build, whose C library computes logl in double as it does expl
// (see full_width_exp.cpp). Boost's erf_inv starts every quantile from
// sqrt(-log q): double's rounding of the logarithm moved ppf(1e-10) by 0.13 of
// a unit, to the double on the wrong side. Defining logl here puts this one
// in that C library's place for the whole program.
#include <cmath>
#include <limits>

extern "C" long double logl(long double x) {
  // ln 2 in two parts: the high one to 64 bits, so that k times it is exact
  // for every exponent k, and the rest to 113 bits.
  constexpr long double kLn2High = 0xb17217f7d1cf79acp-64L;
  constexpr long double kLn2Low = -0x1b0e2633fe0684a85f865e6cc6b3ap-179L;
  constexpr long double kSqrtHalf = 0xb504f333f9de6484597d89b3754bp-112L;
  if (std::isnan(x) || x == std::numeric_limits<long double>::infinity()) return x;
  if (x < 0) return std::numeric_limits<long double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<long double>::infinity();
  // x = 2^k m with m in [sqrt(1/2), sqrt(2)), exactly.
  int k = 0;
  long double m = std::frexp(x, &k);
  if (m < kSqrtHalf) {
    m *= 2;
    --k;
  }
  // log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716: the series
  // 2 s (1 + s^2 / 3 + s^4 / 5 + ...) to s^48, whose next term lies below
  // 2^-120 of the sum, summed from the small end. m - 1 is exact.
  const long double s = (m - 1) / (m + 1);
  const long double square = s * s;
  long double sum = 1.0L / 49;
  for (int n = 47; n >= 1; n -= 2) sum = 1.0L / n + square * sum;
  return k * kLn2High + (k * kLn2Low + 2 * s * sum);
}
