#include "significant_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace normcalc::cli {

namespace {

// printf's "%g" switch: plain notation for a decimal exponent from -4 up to
// one below the precision, the calculator's 0.0001 to 10^15 when it is 15.
constexpr int kLowestPlainExponent = -4;

char* Copy(std::string_view text, char* out) { return std::copy(text.begin(), text.end(), out); }

}  // namespace

int WriteSignificant(double value, int digits, char mark,
                     std::span<char, kNumberTextBufferSize> buffer) {
  char* const start = buffer.data();
  char* out = start;
  if (std::isnan(value)) return static_cast<int>(Copy("NAN", out) - start);
  if (std::signbit(value) && value != 0) *out++ = '-';
  if (std::isinf(value)) return static_cast<int>(Copy("INF", out) - start);

  // "d.ddde-308": to_chars rounds exactly as printf does. Its digits, without
  // the point and the trailing zeros, and its exponent.
  char scientific[32];
  const std::to_chars_result written =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                    std::chars_format::scientific, digits - 1);
  const char* const end = written.ptr;
  const char* const exponentMark = std::find(static_cast<const char*>(scientific), end, 'e');
  // Thirty-two characters hold every double at 17 digits; a C++ library that
  // fails here, or writes no exponent, has to fail the answer rather than let
  // whatever the buffer held be printed as its digits.
  if (written.ec != std::errc() || exponentMark == end || exponentMark - scientific > digits + 1) {
    throw Exception("cannot write the answer with " + std::to_string(digits) +
                    " significant digits: the C++ library's to_chars failed");
  }
  char digitString[kMaxSignificantDigits];
  int count = 0;
  for (const char* p = scientific; p != exponentMark; ++p) {
    if (*p != '.') digitString[count++] = *p;
  }
  while (count > 1 && digitString[count - 1] == '0') --count;
  // from_chars takes "-" but no "+".
  const char* exponentText = exponentMark + 1;
  if (*exponentText == '+') ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, end, exponent);

  if (exponent >= kLowestPlainExponent && exponent < digits) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      const int leading = std::min(whole, count);
      out = std::copy_n(digitString, leading, out);
      out = std::fill_n(out, whole - leading, '0');
      if (count > whole) {
        *out++ = mark;
        out = std::copy_n(digitString + whole, count - whole, out);
      }
    } else {
      *out++ = '0';
      *out++ = mark;
      out = std::fill_n(out, -exponent - 1, '0');
      out = std::copy_n(digitString, count, out);
    }
  } else {
    *out++ = digitString[0];
    if (count > 1) {
      *out++ = mark;
      out = std::copy_n(digitString + 1, count - 1, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, start + buffer.size(), exponent).ptr;
  }
  return static_cast<int>(out - start);
}

}  // namespace normcalc::cli
