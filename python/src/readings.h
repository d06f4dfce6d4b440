// The readings that the Python functions answer, one element at a time: a
// value (or a probability) with a location and a scale, answered with the true
// values (normcalc/accurate.h) or the table's (normcalc/readings.h). The
// loops over NumPy arrays in module.cpp call nothing else, and nothing here
// holds any state between calls.
#pragma once

namespace normcalc::python {

// One reading: its table answer (null where the table gives none) and its true
// answer, and what it reads and gives.
struct Reading {
  double (*table)(double);
  double (*accurate)(double);
  bool probability;      // reads a probability and gives an X
  bool density = false;  // gives a density, which a scale spreads
};

extern const Reading kCdf;
extern const Reading kSf;
extern const Reading kTwoSided;
extern const Reading kPpf;
extern const Reading kIsf;
extern const Reading kPdf;
extern const Reading kLogCdf;
extern const Reading kLogSf;
extern const Reading kCritical;
extern const Reading kCriticalOneSided;

// Throw std::invalid_argument (ValueError in Python) for a location that is
// infinite and a scale that is not above 0 or infinite. A NaN passes: it
// answers NaN, as a NaN value does.
void CheckLocation(double loc);
void CheckScale(double scale);

// The answer for value (a probability for a reading that reads one) of the
// distribution with mean loc and standard deviation scale. A NaN anywhere,
// and a probability outside [0, 1], answer NaN. With table, the table's
// answer, except where the exact limit is known (an infinite X, a
// probability of 0 or 1): the table's clamped value there would pass its
// last row off as the limit.
double Answer(const Reading& reading, bool table, double value, double loc, double scale);

// P(a < X < b) for X of mean loc and standard deviation scale, 0 when b <= a.
double BetweenAnswer(bool table, double a, double b, double loc, double scale);

}  // namespace normcalc::python
