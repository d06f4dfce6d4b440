// ToDecimalForm scales most values in integers, where the scaling is one
// product by a tabulated power, rather than by Extended arithmetic. Here it
// is held to a model of the Extended steps in exact big-integer arithmetic,
// not to Extended itself: estimate the point position, scale to an 18-digit
// integer by the chain of tabulated powers (each product or quotient rounded
// to 64 bits, nearest even), correct a decade either way, then cut to the
// precision with half up on the first dropped digit. Every precision, over
// powers of ten and their neighbours, the values where rounding carries into
// a new decade, and random values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "exact_arithmetic.h"
#include "normcalc/numtext_stages.h"

namespace {

using normcalc::DecimalForm;
using normcalc::Extended;
namespace exact = normcalc::exact;

constexpr int kIntegerDigits = 18;

// The tabulated 10^n: the extended value nearest to it, made once.
const exact::Binary& TabulatedPower(int n) {
  static std::map<int, exact::Binary> powers;
  auto [entry, made] = powers.try_emplace(n);
  if (made) entry->second = exact::NearestExtendedPowerOf10(n);
  return entry->second;
}

// |value| * 10^power by the chain the writer uses: the power's last five
// bits, then its next four times 32, then the rest times 512, each factor the
// tabulated power and each step rounded to 64 bits.
exact::Binary Scale(exact::Binary value, int power) {
  const bool divide = power < 0;
  const int magnitude = divide ? -power : power;
  const auto apply = [&](int n) {
    const exact::Binary& factor = TabulatedPower(n);
    value = divide ? exact::Round(value.significand, factor.significand,
                                  value.exponent - factor.exponent, exact::kExtendedBits)
                   : exact::ExtendedProduct(value, factor);
  };
  if (magnitude == 0) return value;
  apply(magnitude % 32);
  if (magnitude >= 32 && (magnitude / 32) % 16 != 0) apply(32 * ((magnitude / 32) % 16));
  if (magnitude >= 512) apply(512 * (magnitude / 512));
  return value;
}

// The integer nearest to value, ties to even.
std::uint64_t NearestInteger(const exact::Binary& value) {
  if (value.exponent >= 0) {
    return static_cast<std::uint64_t>(exact::cpp_int(value.significand << value.exponent));
  }
  const int fractionBits = -value.exponent;
  exact::cpp_int integer = value.significand >> fractionBits;
  const exact::cpp_int rest = value.significand - (integer << fractionBits);
  const exact::cpp_int half = exact::cpp_int(1) << (fractionBits - 1);
  if (rest > half || (rest == half && (integer & 1) != 0)) ++integer;
  return static_cast<std::uint64_t>(integer);
}

// The 18-digit integer and the point position of a finite non-zero value.
struct Scaled {
  std::uint64_t integer;
  int pointPosition;
};

Scaled ScaledToEighteenDigits(Extended value) {
  constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
  constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;
  const exact::Binary magnitude{value.Significand(),
                                value.BiasedExponent() - Extended::kExponentBias - 63};
  // 19728 / 65536 lies just below log10(2): the estimate is at most one decade
  // off, and the corrections below put it right.
  const std::int32_t binaryExponent = value.BiasedExponent() - Extended::kExponentBias;
  int pointPosition = static_cast<int>((binaryExponent * 19728) >> 16) + 1;
  std::uint64_t integer = NearestInteger(Scale(magnitude, kIntegerDigits - pointPosition));
  if (integer >= kTenTo18) {
    // The integer divided by ten in one rounded division, then made an integer.
    integer = NearestInteger(exact::Round(integer, 10, 0, exact::kExtendedBits));
    ++pointPosition;
  } else if (integer < kTenTo17) {
    --pointPosition;
    integer = NearestInteger(Scale(magnitude, kIntegerDigits - pointPosition));
  }
  return {integer, pointPosition};
}

// The 18-digit integer cut to `precision` digits, half up on the value of all
// the dropped digits against one half of the last kept one: the integer
// already carries the rounding of everything below it.
DecimalForm CutToPrecision(Scaled scaled, int precision, bool signMinus) {
  std::uint64_t dropped = 1;
  for (int i = precision; i < kIntegerDigits; ++i) dropped *= 10;
  std::uint64_t kept = scaled.integer / dropped;
  if (precision < kIntegerDigits && scaled.integer % dropped >= dropped / 2) ++kept;
  std::string digits = std::to_string(kept);
  int pointPosition = scaled.pointPosition;
  if (static_cast<int>(digits.size()) > precision) ++pointPosition;  // carried into a new decade
  digits.erase(digits.find_last_not_of('0') + 1);
  DecimalForm form;
  form.PointPosition = static_cast<std::int16_t>(pointPosition);
  form.SignMinus = signMinus;
  std::copy(digits.begin(), digits.end(), form.DigitString);
  form.DigitString[digits.size()] = '\0';
  return form;
}

// Zero, infinity and NaN need no scaling.
bool IsSpecial(Extended value) {
  return value.BiasedExponent() == 0 || value.BiasedExponent() == Extended::kMaxBiasedExponent;
}

std::string Describe(const DecimalForm& form) {
  return std::string(form.SignMinus ? "-" : "+") + "0." + form.DigitString + "e" +
         std::to_string(form.PointPosition);
}

bool Agrees(Extended value) {
  if (IsSpecial(value)) return true;  // to_decimal_form_test holds these
  const Scaled scaled = ScaledToEighteenDigits(value);
  for (int precision = 2; precision <= kIntegerDigits; ++precision) {
    const DecimalForm form = normcalc::ToDecimalForm(value, precision);
    const DecimalForm expected = CutToPrecision(scaled, precision, value.SignBit());
    const bool same = form.PointPosition == expected.PointPosition &&
                      form.SignMinus == expected.SignMinus &&
                      std::strcmp(form.DigitString, expected.DigitString) == 0;
    EXPECT_TRUE(same) << "value 0x" << std::hex << value.SignExponent() << ":"
                      << value.Significand() << std::dec << " precision " << precision << ": "
                      << Describe(form) << ", expected " << Describe(expected);
    if (!same) return false;
  }
  return true;
}

bool Agrees(double value) { return Agrees(Extended::FromDouble(value)); }

TEST(IntegerScaling, AgreesAtPowersOfTenTheirNeighboursAndCarries) {
  for (int e = -20; e <= 22; ++e) {
    const double power = std::pow(10.0, e);
    for (const double base : {power, 0.5 * power, 0.125 * power}) {
      double v = base;
      for (int step = 0; step < 4; ++step) v = std::nextafter(v, 0.0);
      for (int step = 0; step < 9; ++step, v = std::nextafter(v, INFINITY)) {
        ASSERT_TRUE(Agrees(v));
        ASSERT_TRUE(Agrees(-v));
      }
    }
    // Just below a power, where cutting to p digits carries into a new decade:
    // 0.99...95 * 10^e and its neighbours, for each precision's last digit.
    for (int p = 2; p <= 17; ++p) {
      const double carry = power * (1 - 5 * std::pow(10.0, -p - 1));
      ASSERT_TRUE(Agrees(carry));
      ASSERT_TRUE(Agrees(std::nextafter(carry, 0.0)));
      ASSERT_TRUE(Agrees(std::nextafter(carry, INFINITY)));
    }
  }
}

TEST(IntegerScaling, AgreesOnRandomDoublesAndExtendedValues) {
  std::mt19937_64 engine(20240620);
  std::uniform_real_distribution<double> decades(-16.0, 20.0);
  std::uniform_int_distribution<int> exponents(-60, 70);
  for (int i = 0; i < 100'000; ++i) {
    // Doubles spread over the decades the integer scaling covers and a little
    // beyond, random bit patterns, and Extended values with 64-bit significands.
    ASSERT_TRUE(Agrees(std::pow(10.0, decades(engine))));
    ASSERT_TRUE(Agrees(std::bit_cast<double>(engine())));
    const auto biased = static_cast<std::uint16_t>(Extended::kExponentBias + exponents(engine));
    ASSERT_TRUE(Agrees(Extended::FromBits(biased, engine() | std::uint64_t{1} << 63)));
  }
}

TEST(IntegerScaling, AgreesOnTheExtremes) {
  const double values[] = {0x1p-1074, 0x1p-1022, 1e-300, 1e300, 0x1.fffffffffffffp1023, 1, 2, 10};
  for (const double v : values) ASSERT_TRUE(Agrees(v));
  ASSERT_TRUE(Agrees(Extended::Largest()));
  ASSERT_TRUE(Agrees(Extended::FromBits(1, std::uint64_t{1} << 63)));  // the least normal
}

}  // namespace
