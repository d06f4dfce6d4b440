// The exponential of a long double to its full width, for the WebAssembly
// build. Its C library gives long double 113 bits but computes expl in
// double, so every exp(-z^2) in Boost's tails (and the density's) would carry
// double's rounding of an argument as large as 740, times that argument:
// hundreds of units of the double answer in the far tails. Defining expl here
// puts this one in that C library's place for the whole program.
#include <cmath>
#include <limits>

extern "C" long double expl(long double x) {
  // ln 2 in two parts: the high one to 64 bits, so that k times it is exact
  // for every k below 2^49, and the rest to 113 bits.
  constexpr long double kLn2High = 0xb17217f7d1cf79acp-64L;
  constexpr long double kLn2Low = -0x1b0e2633fe0684a85f865e6cc6b3ap-179L;
  constexpr long double kInverseLn2 = 0x171547652b82fe1777d0ffda0d23ap-112L;
  if (std::isnan(x)) return x;
  if (x > 11357.3L) return std::numeric_limits<long double>::infinity();
  if (x < -11433) return 0;
  // x = k ln 2 + r with |r| <= ln 2 / 2, exactly: k has at most 15 bits.
  const long double k = std::nearbyint(x * kInverseLn2);
  const long double r = (x - k * kLn2High) - k * kLn2Low;
  // The Taylor series to r^30 / 30!, whose next term lies below 2^-150 of the
  // sum, summed from the small end.
  long double sum = 1;
  for (int n = 30; n >= 1; --n) sum = 1 + sum * r / n;
  return std::scalbn(sum, static_cast<int>(k));
}
