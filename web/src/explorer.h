// The page's explorer of the normal curve: the area of a region (between 0
// and X, left or right of X, between A and B, within or outside ±|X|) for its
// value or values, and the value for an area, on the scale of an optional
// mean and standard deviation. Each answer is the true value (normcalc/
// accurate.h) with, where the window's table answers the same question, the
// table's reading (normcalc/readings.h) beside it, and both at 4 decimals as
// printed tables give them. Every figure the page shows is written here; the
// page only places them and says in words what they are.
#pragma once

#include <string>

namespace normcalc::web {

// What the explorer's fields hold, as typed. region is one of "zero",
// "left", "right", "between", "central", "outside"; toValue asks for the
// value from the area instead of the area from the value(s).
struct TExplorerQuery {
  std::string region;
  bool toValue = false;
  std::string x;  // X, or A for "between"
  std::string b;  // B for "between"
  std::string area;
  std::string mean;  // empty: 0
  std::string sd;    // empty: 1
};

// One answer: the true value and the table's, each also at 4 decimals. note
// is the catalogue key of what the page says beside the table's figure
// ("explorer.note.…"), empty for nothing; table is empty where the window's
// table does not answer the question.
struct TExplorerFigure {
  std::string exact;
  std::string exact4;
  std::string table;
  std::string table4;
  std::string note;
  bool fromLog = false;  // exact is written from the logarithm of a value below any double
  int digits = 15;       // the significant digits of exact that hold
};

struct TExplorerAnswer {
  bool ok = false;
  // When the query cannot be answered: the catalogue key of the reason, the
  // field ("x", "b", "area", "mean", "sd"), its text, and for an area out of
  // range the range's ends as written.
  std::string error;
  std::string errorField;
  std::string errorText;
  std::string low;
  std::string high;

  bool scaled = false;  // a mean or a standard deviation other than 0 and 1 was given
  TExplorerFigure area;
  TExplorerFigure value;  // the value found (toValue): X, or B for "between"
  TExplorerFigure z;      // the z of the value found, when scaled
  std::string lower;      // central and outside: the value on the other side of the mean
  std::string xRead;      // the values read, as the calculator writes numbers
  std::string bRead;
  std::string zA;  // their z, when scaled
  std::string zB;

  // The drawing, on the scale of z: the region shaded from shadeFrom to
  // shadeTo (infinities at an open end), or outside them when shadeOutside;
  // nothing when shadeNone. The marks stand at markA and markB (marks of
  // them), labelled with the value there.
  bool shadeNone = false;
  bool shadeOutside = false;
  double shadeFrom = 0;
  double shadeTo = 0;
  int marks = 0;
  double markA = 0;
  double markB = 0;
  std::string markAText;
  std::string markBText;
};

TExplorerAnswer Explore(const TExplorerQuery& query);

// A probability as the panel writes it: as the calculator writes numbers,
// or, below the smallest normal double where a double keeps too few digits
// or none, from its natural logarithm: "3.66E-350" with the digits that the
// logarithm's own rounding leaves correct.
struct TProbabilityText {
  std::string text;
  bool fromLog = false;
  int digits = 15;
};
TProbabilityText WriteProbability(double value, double logValue);

}  // namespace normcalc::web
