#include "readings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "normcalc/accurate.h"
#include "normcalc/core.h"
#include "normcalc/numtext.h"
#include "normcalc/readings.h"

namespace normcalc::python {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The standard score (x - loc) / scale and its inverse loc + scale z, each in
// the extended format and rounded to double once, as normcalc-cli computes
// them for --mean and --sd, so that both give the same bits. With loc finite
// and scale finite and above 0 neither can raise: no infinity meets another,
// and the extended range holds any double over any positive one.
double Standardized(double x, double loc, double scale) {
  if (loc == 0 && scale == 1) return x;
  return ((Extended::FromDouble(x) - Extended::FromDouble(loc)) / Extended::FromDouble(scale))
      .ToDouble();
}

double Unstandardized(double z, double loc, double scale) {
  if (loc == 0 && scale == 1) return z;
  return (Extended::FromDouble(scale) * Extended::FromDouble(z) + Extended::FromDouble(loc))
      .ToDouble();
}

// The table's two-sided critical value: the X with P(0 < Z < X) = level / 2,
// the calculator's own question, asked of its P->X lookup. Halving is exact.
double TableCritical(double level) { return PToX(level / 2); }

}  // namespace

const Reading kCdf{Cdf, accurate::Cdf, false};
const Reading kSf{Sf, accurate::Sf, false};
const Reading kTwoSided{TwoSided, accurate::TwoSided, false};
const Reading kPpf{Ppf, accurate::Ppf, true};
const Reading kIsf{Isf, accurate::Isf, true};
const Reading kPdf{Pdf, accurate::Pdf, false, true};
// The table gives no logarithms: past its last row its tails are one constant,
// and the far tails are where a log-probability is wanted.
const Reading kLogCdf{nullptr, accurate::LogCdf, false};
const Reading kLogSf{nullptr, accurate::LogSf, false};
const Reading kCritical{TableCritical, accurate::Critical, true};
const Reading kCriticalOneSided{Ppf, accurate::CriticalOneSided, true};

void CheckLocation(double loc) {
  if (std::isinf(loc)) throw std::invalid_argument("loc must be a finite number");
}

void CheckScale(double scale) {
  if (!std::isnan(scale) && !(scale > 0 && std::isfinite(scale))) {
    throw std::invalid_argument("scale must be a finite number above 0");
  }
}

double Answer(const Reading& reading, bool table, double value, double loc, double scale) {
  if (std::isnan(value) || std::isnan(loc) || std::isnan(scale)) return kNaN;
  if (reading.probability) {
    if (!(value >= 0 && value <= 1)) return kNaN;
    const bool limit = value == 0 || value == 1;
    const double z = table && !limit ? reading.table(value) : reading.accurate(value);
    return Unstandardized(z, loc, scale);
  }
  const double z = Standardized(value, loc, scale);
  const double answer = table && !std::isinf(z) ? reading.table(z) : reading.accurate(z);
  if (!reading.density || scale == 1) return answer;
  // The density at X is the standard one at its score, spread over the scale.
  return (Extended::FromDouble(answer) / Extended::FromDouble(scale)).ToDouble();
}

// An interval with one infinite end is one tail, which the table answers as
// it answers the tail alone; with both ends infinite it is certain.
double BetweenAnswer(bool table, double a, double b, double loc, double scale) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(loc) || std::isnan(scale)) return kNaN;
  const double low = Standardized(a, loc, scale);
  const double high = Standardized(b, loc, scale);
  if (!(low < high)) return 0;
  if (!table || (std::isinf(low) && std::isinf(high))) return accurate::Between(low, high);
  if (std::isinf(low)) return Cdf(high);
  if (std::isinf(high)) return Sf(low);
  return Between(low, high);
}

}  // namespace normcalc::python
