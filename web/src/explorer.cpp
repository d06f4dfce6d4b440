#include "explorer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>

#include "normcalc/accurate.h"
#include "normcalc/core.h"
#include "normcalc/form.h"
#include "normcalc/numtext_stages.h"
#include "normcalc/readings.h"

namespace normcalc::web {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 2^-52: two units in the last place of a double near 1, the accuracy that
// normcalc/accurate.h promises for each of its values.
constexpr double kTwoUlps = 0x1p-52;

// A field the explorer cannot answer from, by the catalogue's key of the
// reason; the page says it in the reader's language.
class EExplorerInput : public Exception {
 public:
  EExplorerInput(std::string key, std::string field, std::string text)
      : Exception(std::move(key)), field_(std::move(field)), text_(std::move(text)) {}
  const std::string& Field() const { return field_; }
  const std::string& Text() const { return text_; }
  std::string low, high;

 private:
  std::string field_, text_;
};

enum class TRegion { Zero, Left, Right, Between, Central, Outside };

TRegion RegionOf(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, TRegion>, 6> kRegions{{
      {"zero", TRegion::Zero},
      {"left", TRegion::Left},
      {"right", TRegion::Right},
      {"between", TRegion::Between},
      {"central", TRegion::Central},
      {"outside", TRegion::Outside},
  }};
  for (const auto& [id, region] : kRegions) {
    if (id == name) return region;
  }
  throw Exception("explorer: no region named " + std::string(name));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsReaderBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A number read from a field: the double, and the natural logarithm of the
// value the text names, which stays finite for a positive value below the
// smallest double ("1e-400" reads as 0 but names e^-921.03...).
struct TNumber {
  double value;
  double log;
};

// The natural logarithm of a positive extended value: its significand read
// as a double in [1, 2) (the 11 bits that go are far below what any answer
// shows) and its binary exponent.
double LogOf(Extended value) {
  if (value.IsZero()) return -kInfinity;
  const double significand = std::ldexp(static_cast<double>(value.Significand()), -63);
  const int exponent = static_cast<int>(value.BiasedExponent()) - Extended::kExponentBias;
  return std::log(significand) + exponent * std::numbers::ln2;
}

// The whole field must be one number, read as the calculator reads one: a
// field that merely starts with one would be answered for a value the user
// did not mean. An empty field takes its default where it has one.
TNumber ReadField(const std::string& text, const std::string& field, const double* empty) {
  // What people type, as the window's boxes read it: full-width forms, the
  // minus sign and the decimal mark the page writes its answers with.
  const std::string readable = BoxTextForReading(text, LocaleDecimalMark());
  const std::string_view number = Trimmed(readable);
  if (number.empty()) {
    if (empty == nullptr) throw EExplorerInput("explorer.error.missing", field, text);
    return {*empty, *empty > 0 ? std::log(*empty) : -kInfinity};
  }
  if (number.size() > kReaderLengthLimit || LeadingNumberLength(number) != number.size()) {
    throw EExplorerInput("explorer.error.not-a-number", field, text);
  }
  Extended scanned;
  double value;
  try {
    scanned = ScanNumber(number);
    value = ReadNumber(number);
  } catch (const EOverflow&) {
    throw EExplorerInput("explorer.error.overflow", field, text);
  }
  if (std::isnan(value)) throw EExplorerInput("explorer.error.not-a-number", field, text);
  return {value, scanned.SignBit() || scanned.IsZero() ? -kInfinity : LogOf(scanned)};
}

// The text of value with `digits` significant digits (2 to 15), in the
// calculator's layout and decimal mark.
std::string WriteDigits(double value, int digits) {
  if (digits >= 15) return WriteNumber(value);
  const int precision = std::max(digits, 2);
  std::array<char, kNumberTextBufferSize> buffer{};
  const int length =
      LayoutGeneral(ToDecimalForm(Extended::FromDouble(value), precision), precision,
                    LocaleDecimalMark(), std::span<char, kNumberTextBufferSize>(buffer));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The decimal digits of |value| to 18 significant digits, from the exact
// binary value (the calculator's own writer, without its layout).
DecimalForm DigitsOf(double value, int precision) {
  return ToDecimalForm(Extended::FromDouble(value), precision);
}

// Four decimals, as printed tables give areas and z, rounded from the
// value's 18 significant digits (exact for a double whose expansion is
// that short, so an exact tie such as 0.03125 rounds to even); a value too
// large for that to mean anything is written as the calculator writes it.
std::string Fixed4(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return WriteNumber(value);
  constexpr int kDecimals = 4;
  const DecimalForm form = DigitsOf(value, 18);
  const std::string_view digits(form.DigitString);
  // The digits from the first integer digit (10^14 at most) to the fourth
  // decimal, as one whole number of units of 10^-4.
  std::uint64_t units = 0;
  const int last = form.PointPosition + kDecimals;  // digits kept
  for (int i = 0; i < last; ++i) {
    units = units * 10 + (i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
  }
  if (last >= 0 && last < static_cast<int>(digits.size())) {
    const std::string_view rest = digits.substr(static_cast<std::size_t>(last));
    const bool tie = rest == "5";
    if (rest[0] > '5' || (rest[0] == '5' && (!tie || units % 2 == 1))) ++units;
  }
  std::string text = std::to_string(units);
  if (text.size() <= kDecimals) text.insert(0, kDecimals + 1 - text.size(), '0');
  text.insert(text.size() - kDecimals, 1, LocaleDecimalMark());
  const bool negative = form.SignMinus && units != 0;
  return negative ? "-" + text : text;
}

// The significant digits that hold in a value known to relativeError, at
// least 2 and at most the 15 that the calculator writes; a digit of margin
// is kept against ties.
int DigitsHolding(double relativeError) {
  if (!(relativeError > 0)) return 15;
  const double digits = std::floor(-std::log(relativeError) / std::numbers::ln10) - 1;
  return static_cast<int>(std::clamp(digits, 2.0, 15.0));
}

TExplorerFigure TrueOnly(double exact, int digits = 15) {
  TExplorerFigure figure;
  figure.exact = WriteDigits(exact, digits);
  figure.exact4 = Fixed4(exact);
  figure.digits = digits;
  return figure;
}

// The figure of a true probability that may lie below any double.
TExplorerFigure Probability(double exact, double logExact) {
  const TProbabilityText text = WriteProbability(exact, logExact);
  TExplorerFigure figure;
  figure.exact = text.text;
  figure.exact4 = Fixed4(exact);
  figure.fromLog = text.fromLog;
  figure.digits = text.digits;
  return figure;
}

// Beside a figure of the table: why it is not the true value, if it may not
// be. Beyond the last row first, for the readings hold nothing there.
std::string TableNote(bool beyond, bool holds) {
  if (beyond) return "explorer.note.table-beyond";
  return holds ? "" : "explorer.note.fewer-digits";
}

void AddTable(TExplorerFigure& figure, double table, std::string note) {
  figure.table = WriteNumber(table);
  figure.table4 = Fixed4(table);
  figure.note = std::move(note);
}

bool Beyond(double z) { return std::fabs(z) > kTableLastX; }

// The area of the region for its value(s) on the scale of z.
TExplorerFigure AreaOf(TRegion region, double za, double zb) {
  const double az = std::fabs(za);
  switch (region) {
    case TRegion::Zero: {
      // The area between 0 and z, on whichever side: the window answers it
      // for z >= 0 only (its P is 0 below), so beside a negative z stands
      // the table's P of |z|, the curve being symmetric.
      TExplorerFigure figure = TrueOnly(accurate::XToP(az));
      AddTable(figure, XToP(az),
               Beyond(az) ? "explorer.note.table-beyond"
               : za < 0   ? "explorer.note.table-mirror"
                          : "");
      return figure;
    }
    case TRegion::Left: {
      TExplorerFigure figure = Probability(accurate::Cdf(za), accurate::LogCdf(za));
      AddTable(figure, Cdf(za), TableNote(Beyond(za), CdfHoldsThreeDigits(za)));
      return figure;
    }
    case TRegion::Right: {
      TExplorerFigure figure = Probability(accurate::Sf(za), accurate::LogSf(za));
      AddTable(figure, Sf(za), TableNote(Beyond(za), SfHoldsThreeDigits(za)));
      return figure;
    }
    case TRegion::Between: {
      TExplorerFigure figure = Probability(accurate::Between(za, zb), accurate::LogBetween(za, zb));
      AddTable(figure, Between(za, zb),
               zb <= za ? "explorer.note.empty-between"
                        : TableNote(Beyond(za) || Beyond(zb), BetweenHoldsThreeDigits(za, zb)));
      return figure;
    }
    case TRegion::Central: {
      // Twice the area from 0 to |z|: doubling is exact, and the area from
      // 0 keeps its relative accuracy near 0, where 1 - TwoSided would not.
      TExplorerFigure figure = TrueOnly(2 * accurate::XToP(az));
      AddTable(figure, 2 * XToP(az), Beyond(az) ? "explorer.note.table-beyond" : "");
      return figure;
    }
    case TRegion::Outside: {
      TExplorerFigure figure = Probability(accurate::TwoSided(za), accurate::LogTwoSided(za));
      AddTable(figure, TwoSided(za), TableNote(Beyond(za), TwoSidedHoldsThreeDigits(za)));
      return figure;
    }
  }
  throw Exception("explorer: no such region");
}

// The range an area lies in for the region, as the error names it.
[[noreturn]] void AreaOutOfRange(const std::string& text, double low, double high) {
  EExplorerInput error("explorer.error.area", "area", text);
  error.low = WriteNumber(low);
  error.high = WriteNumber(high);
  throw error;
}

// The z of the value whose region has the area, true and by the table (NaN
// where the table does not answer), and the significant digits of the true
// z that hold.
struct TQuantile {
  double exact;
  double table = std::numeric_limits<double>::quiet_NaN();
  std::string note;
  int digits = 15;
};

TQuantile ZForArea(TRegion region, const TNumber& area, const std::string& areaText, double za) {
  const double a = area.value;
  const auto inRange = [&](double high) {
    if (!(a >= 0 && a <= high)) AreaOutOfRange(areaText, 0, high);
  };
  // An area below any double (typed as 1e-400, read as 0) is found from
  // its logarithm.
  const bool fromLog = a < std::numeric_limits<double>::min() && std::isfinite(area.log);
  switch (region) {
    case TRegion::Zero: {
      if (!(a >= 0 && a < 0.5)) AreaOutOfRange(areaText, 0, 0.5);
      const double exact = accurate::PToX(a);
      return {exact, PToX(a), TableNote(Beyond(exact), IsfHoldsThreeDigits(0.5 - a))};
    }
    case TRegion::Left: {
      inRange(1);
      const double exact = fromLog ? accurate::PpfOfLog(area.log) : accurate::Ppf(a);
      return {exact, Ppf(a), TableNote(Beyond(exact), PpfHoldsThreeDigits(a))};
    }
    case TRegion::Right: {
      inRange(1);
      const double exact = fromLog ? accurate::IsfOfLog(area.log) : accurate::Isf(a);
      return {exact, Isf(a), TableNote(Beyond(exact), IsfHoldsThreeDigits(a))};
    }
    case TRegion::Central: {
      inRange(1);
      const double exact = accurate::Critical(a);
      // The table's: half the area lies between 0 and z (halving is exact).
      return {exact, PToX(a / 2), TableNote(Beyond(exact), IsfHoldsThreeDigits(0.5 - a / 2))};
    }
    case TRegion::Outside: {
      inRange(1);
      // Half the area lies beyond z.
      const double exact =
          fromLog ? accurate::IsfOfLog(area.log - std::numbers::ln2) : accurate::Isf(a / 2);
      return {exact, Isf(a / 2), TableNote(Beyond(exact), IsfHoldsThreeDigits(a / 2))};
    }
    case TRegion::Between: {
      // B with P(A < Z < B) = area: from the lower cumulative Phi(A) + area
      // while it is at most a half, else from the upper tail Sf(A) - area.
      // Each is known to two units in the last place of its larger term,
      // which a B far out in a tail turns into a large relative error: the
      // digits that hold are counted from it.
      const double upper = accurate::Sf(za);
      inRange(upper);
      const double lowerCumulative = accurate::Cdf(za) + a;
      double exact;
      double error;
      if (lowerCumulative <= 0.5) {
        exact = accurate::Ppf(lowerCumulative);
        error = kTwoUlps * lowerCumulative;
      } else {
        exact = accurate::Isf(upper - a);
        error = kTwoUlps * upper;
      }
      const double slope = accurate::Pdf(exact) * std::fabs(exact);
      TQuantile quantile{exact, std::numeric_limits<double>::quiet_NaN(), ""};
      quantile.digits = std::isfinite(exact) && slope > 0 ? DigitsHolding(error / slope) : 15;
      return quantile;
    }
  }
  throw Exception("explorer: no such region");
}

// The drawing of the region on the scale of z.
void Shade(TExplorerAnswer& answer, TRegion region, double za, double zb) {
  const double az = std::fabs(za);
  switch (region) {
    case TRegion::Zero:
      answer.shadeFrom = std::min(0.0, za);
      answer.shadeTo = std::max(0.0, za);
      answer.shadeNone = za == 0;
      break;
    case TRegion::Left:
      answer.shadeFrom = -kInfinity;
      answer.shadeTo = za;
      break;
    case TRegion::Right:
      answer.shadeFrom = za;
      answer.shadeTo = kInfinity;
      break;
    case TRegion::Between:
      answer.shadeFrom = za;
      answer.shadeTo = zb;
      answer.shadeNone = !(zb > za);
      break;
    case TRegion::Central:
      answer.shadeFrom = -az;
      answer.shadeTo = az;
      answer.shadeNone = az == 0;
      break;
    case TRegion::Outside:
      answer.shadeFrom = -az;
      answer.shadeTo = az;
      answer.shadeOutside = true;
      break;
  }
}

void Answer(const TExplorerQuery& query, TExplorerAnswer& answer) {
  const TRegion region = RegionOf(query.region);
  constexpr double kNoMean = 0;
  constexpr double kUnitSd = 1;
  const double mean = ReadField(query.mean, "mean", &kNoMean).value;
  const double sd = ReadField(query.sd, "sd", &kUnitSd).value;
  if (!std::isfinite(mean)) throw EExplorerInput("explorer.error.finite", "mean", query.mean);
  if (!(sd > 0) || !std::isfinite(sd)) throw EExplorerInput("explorer.error.sd", "sd", query.sd);
  answer.scaled = mean != 0 || sd != 1;
  const auto toZ = [&](double value) { return (value - mean) / sd; };
  const auto fromZ = [&](double z) { return mean + sd * z; };
  // The value on the other side of the mean, for the regions symmetric about it.
  const auto mirrored = [&](double z) { return fromZ(-z); };
  const bool symmetric = region == TRegion::Central || region == TRegion::Outside;

  if (!query.toValue) {
    const double x = ReadField(query.x, "x", nullptr).value;
    const double za = toZ(x);
    double zb = 0;
    answer.xRead = WriteNumber(x);
    if (answer.scaled) answer.zA = WriteNumber(za);
    if (region == TRegion::Between) {
      const double b = ReadField(query.b, "b", nullptr).value;
      zb = toZ(b);
      answer.bRead = WriteNumber(b);
      if (answer.scaled) answer.zB = WriteNumber(zb);
    }
    answer.area = AreaOf(region, za, zb);
    Shade(answer, region, za, zb);
    answer.marks = region == TRegion::Between || symmetric ? 2 : 1;
    answer.markA = za;
    answer.markAText = answer.xRead;
    if (region == TRegion::Between) {
      answer.markB = zb;
      answer.markBText = answer.bRead;
    } else if (symmetric) {
      answer.lower = WriteNumber(mirrored(za));
      answer.markB = -za;
      answer.markBText = answer.lower;
    }
    return;
  }

  const TNumber area = ReadField(query.area, "area", nullptr);
  double za = 0;
  if (region == TRegion::Between) {
    const double a = ReadField(query.x, "x", nullptr).value;
    za = toZ(a);
    answer.xRead = WriteNumber(a);
    if (answer.scaled) answer.zA = WriteNumber(za);
  }
  const TQuantile z = ZForArea(region, area, query.area, za);
  // The area as read, as the page shows it back (from its logarithm when
  // it lies below any double).
  answer.area = Probability(area.value, area.log);
  answer.value = TrueOnly(fromZ(z.exact), z.digits);
  if (!std::isnan(z.table)) AddTable(answer.value, fromZ(z.table), z.note);
  if (answer.scaled) answer.z = TrueOnly(z.exact, z.digits);
  const std::string found = answer.value.exact;
  if (region == TRegion::Between) {
    answer.bRead = found;
    Shade(answer, region, za, z.exact);
    answer.marks = 2;
    answer.markA = za;
    answer.markAText = answer.xRead;
    answer.markB = z.exact;
    answer.markBText = found;
    return;
  }
  answer.xRead = found;
  Shade(answer, region, z.exact, 0);
  answer.marks = symmetric ? 2 : 1;
  answer.markA = z.exact;
  answer.markAText = found;
  if (symmetric) {
    answer.lower = WriteDigits(mirrored(z.exact), z.digits);
    answer.markB = -z.exact;
    answer.markBText = answer.lower;
  }
}

}  // namespace

TProbabilityText WriteProbability(double value, double logValue) {
  if (value >= std::numeric_limits<double>::min() || !(logValue > -kInfinity) ||
      std::isnan(logValue)) {
    return {WriteNumber(value)};
  }
  // value = 10^(log10 value) = m * 10^e with e = floor(log10 value). The
  // logarithm is known to two units in its last place, an absolute error
  // of |log| * 2^-52 that becomes the relative error of m; the division by
  // ln 10 and the power add about one unit each.
  const double log10Value = logValue / std::numbers::ln10;
  double exponent = std::floor(log10Value);
  const double relativeError = std::fabs(logValue) * kTwoUlps + 2 * kTwoUlps;
  if (relativeError > 0.05) {
    // Not even the first digit holds: the value is told by its power of
    // ten alone, to the digits of the exponent that hold.
    const int digits = DigitsHolding(std::fabs(log10Value) * kTwoUlps);
    return {"1E" + WriteDigits(log10Value, digits), true, 0};
  }
  const int digits = DigitsHolding(relativeError);
  // m in [1, 10), rounded to the digits that hold; the rounding may carry
  // it to 10, which moves the point one place.
  const double mantissa = std::exp((log10Value - exponent) * std::numbers::ln10);
  const DecimalForm form = DigitsOf(mantissa, digits);
  exponent += form.PointPosition - 1;
  std::string text(form.DigitString);
  if (text.size() > 1) text.insert(1, 1, LocaleDecimalMark());
  return {text + "E" + std::to_string(static_cast<std::int64_t>(exponent)), true, digits};
}

TExplorerAnswer Explore(const TExplorerQuery& query) {
  TExplorerAnswer answer;
  try {
    Answer(query, answer);
    answer.ok = true;
  } catch (const EExplorerInput& error) {
    answer = TExplorerAnswer();
    answer.error = error.Message();
    answer.errorField = error.Field();
    answer.errorText = error.Text();
    answer.low = error.low;
    answer.high = error.high;
  }
  return answer;
}

}  // namespace normcalc::web
