#include "exact_area.h"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cstdint>

#include "normcalc/numtext.h"

namespace normcalc::cli {

namespace {

namespace policies = boost::math::policies;

// 50 decimal digits: a rounding to at most 17 decimals could go wrong only
// where the area lay within about 10^-45 of a half unit; the tests check every
// cell against a second oracle.
using Exact = boost::multiprecision::cpp_bin_float_50;

// z is a short decimal from 0 to 6, so no error is expected: each is raised.
using Policy = policies::policy<policies::domain_error<policies::throw_on_error>,
                                policies::pole_error<policies::throw_on_error>,
                                policies::overflow_error<policies::throw_on_error>,
                                policies::evaluation_error<policies::throw_on_error>,
                                policies::underflow_error<policies::throw_on_error>>;

constexpr int kSignificantDigits = 15;  // as x2p writes
constexpr double kLargestZ = 6;
// x2p writes plain decimals from here up; below, it writes 1E-5 and the like,
// which no z from 0.01 on reaches (P(0.01) = 0.00399).
const Exact kSmallestPlainArea("0.0001");

Exact ExactArea(std::string_view z) {
  const Exact x{std::string(z)};
  if (!(x >= 0 && x <= kLargestZ)) throw Exception("no exact area for z = " + std::string(z));
  return boost::math::erf(x / boost::multiprecision::sqrt(Exact(2)), Policy()) / 2;
}

// value (0 <= value < 1) rounded half up to decimals places, all of them
// written. At most 17 decimals, so the units fit in 64 bits.
std::string Fixed(const Exact& value, int decimals) {
  const Exact scale = boost::multiprecision::pow(Exact(10), decimals);
  const auto units =
      boost::multiprecision::floor(value * scale + Exact(0.5)).convert_to<std::uint64_t>();
  std::string digits = std::to_string(units);
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, ".");
  return digits;
}

}  // namespace

std::string ExactAreaFixed(std::string_view z, int decimals) {
  return Fixed(ExactArea(z), decimals);
}

std::string ExactAreaSignificant(std::string_view z) {
  const Exact area = ExactArea(z);
  if (area == 0) return "0";
  if (area < kSmallestPlainArea)
    throw Exception("the area for z = " + std::string(z) + " is below 0.0001");
  // The first significant digit's place, counted after the point (1 for 0.3).
  int leading = 1;
  for (Exact unit("0.1"); area < unit; unit /= 10) ++leading;
  std::string text = Fixed(area, leading - 1 + kSignificantDigits);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace normcalc::cli
