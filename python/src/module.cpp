// normcalc._normcalc: the loops over NumPy arrays behind the Python package,
// and the calculator's conversions and number text. normcalc/__init__.py
// gives them their SciPy-style signatures, broadcasting and documentation;
// here each array is a flat run of float64 values, and every loop runs with
// the interpreter lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "normcalc/core.h"
#include "normcalc/messages.h"
#include "normcalc/numtext.h"
#include "normcalc/readings.h"
#include "readings.h"

namespace py = pybind11;

namespace normcalc::python {

namespace {

// C-contiguous float64: NumPy converts anything else (float32, integers, a
// strided view) into a fresh array of that kind, once, before the loop.
using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// NumPy also makes arrays whose data lies at an address no double may be
// read from (one unpickled from a buffer, as Dask sends blocks), which the
// conversion above passes as they are; normcalc/__init__.py copies those.
const double* AlignedData(const Values& values) {
  const double* data = values.data();
  if (reinterpret_cast<std::uintptr_t>(data) % alignof(double) != 0) {
    throw std::invalid_argument("an array whose data is not aligned for float64");
  }
  return data;
}

// A location or scale: one value for all, or one per value.
struct Parameter {
  const double* data;
  std::ptrdiff_t step;  // 0 for one value for all
};

Parameter ParameterFor(const Values& parameter, py::ssize_t size, const char* name,
                       void (*check)(double)) {
  const py::ssize_t count = parameter.size();
  if (count != 1 && count != size) {
    throw std::invalid_argument(std::string(name) + " must be one value or one per value");
  }
  const double* data = AlignedData(parameter);
  for (py::ssize_t i = 0; i < count; ++i) check(data[i]);
  return {data, count == 1 ? 0 : 1};
}

const Reading& ReadingNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, const Reading*> kReadings[] = {
      {"cdf", &kCdf},
      {"sf", &kSf},
      {"two_sided", &kTwoSided},
      {"ppf", &kPpf},
      {"isf", &kIsf},
      {"pdf", &kPdf},
      {"logcdf", &kLogCdf},
      {"logsf", &kLogSf},
      {"critical", &kCritical},
      {"critical_one_sided", &kCriticalOneSided},
  };
  for (const auto& [readingName, reading] : kReadings) {
    if (readingName == name) return *reading;
  }
  throw std::invalid_argument("no reading named " + std::string(name));
}

// The answers for values of the shape of values.
py::array_t<double> Answers(std::string_view name, const Values& values, const Values& loc,
                            const Values& scale, bool table) {
  const Reading& reading = ReadingNamed(name);
  if (table && reading.table == nullptr) {
    throw std::invalid_argument(std::string(name) +
                                " has no table answer: the table gives no logarithms and no "
                                "critical values (ppf and isf take table=True); use table=False");
  }
  const py::ssize_t size = values.size();
  const Parameter location = ParameterFor(loc, size, "loc", CheckLocation);
  const Parameter spread = ParameterFor(scale, size, "scale", CheckScale);
  py::array_t<double> answers(
      std::vector<py::ssize_t>(values.shape(), values.shape() + values.ndim()));
  const double* in = AlignedData(values);
  double* out = answers.mutable_data();
  {
    py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < size; ++i) {
      out[i] = Answer(reading, table, in[i], location.data[i * location.step],
                      spread.data[i * spread.step]);
    }
  }
  return answers;
}

py::array_t<double> BetweenAnswers(const Values& a, const Values& b, const Values& loc,
                                   const Values& scale, bool table) {
  const py::ssize_t size = a.size();
  if (b.size() != size) throw std::invalid_argument("a and b must be of one shape");
  const Parameter location = ParameterFor(loc, size, "loc", CheckLocation);
  const Parameter spread = ParameterFor(scale, size, "scale", CheckScale);
  py::array_t<double> answers(std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim()));
  const double* low = AlignedData(a);
  const double* high = AlignedData(b);
  double* out = answers.mutable_data();
  {
    py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < size; ++i) {
      out[i] = BetweenAnswer(table, low[i], high[i], location.data[i * location.step],
                             spread.data[i * spread.step]);
    }
  }
  return answers;
}

// The calculator's lookups, which raise EInvalidOp at a NaN: here a NaN is a
// missing value and answers NaN, as every other function answers it.
template <double (*kLookup)(double)>
py::array_t<double> Conversions(const Values& values) {
  py::array_t<double> answers(
      std::vector<py::ssize_t>(values.shape(), values.shape() + values.ndim()));
  const double* in = AlignedData(values);
  double* out = answers.mutable_data();
  const py::ssize_t size = values.size();
  {
    py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < size; ++i) {
      out[i] = in[i] != in[i] ? in[i] : kLookup(in[i]);
    }
  }
  return answers;
}

std::string Written(double value, const std::string& decimalMark) {
  if (decimalMark.size() != 1 || static_cast<unsigned char>(decimalMark[0]) >= 0x80) {
    throw std::invalid_argument("decimal_mark must be one ASCII character");
  }
  return WriteNumber(value, decimalMark[0]);
}

}  // namespace

}  // namespace normcalc::python

PYBIND11_MODULE(_normcalc, module) {
  using namespace normcalc;
  using namespace normcalc::python;
  module.doc() = "The loops of the normcalc package; use the functions of normcalc itself.";
  module.attr("__version__") = NORMCALC_VERSION;

  // The calculator's floating-point faults as Python's own kinds of
  // arithmetic error, each with its message and the meaning beside it.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const Exception& error) {
      const std::string_view english = MessageMeaning(error.Message(), TLanguage::English);
      const std::string message =
          english.empty() ? error.Message() : error.Message() + " (" + std::string(english) + ")";
      if (dynamic_cast<const EOverflow*>(&error) != nullptr) {
        PyErr_SetString(PyExc_OverflowError, message.c_str());
      } else if (dynamic_cast<const EZeroDivide*>(&error) != nullptr) {
        PyErr_SetString(PyExc_ZeroDivisionError, message.c_str());
      } else if (dynamic_cast<const EMathError*>(&error) != nullptr) {
        PyErr_SetString(PyExc_FloatingPointError, message.c_str());
      } else {
        PyErr_SetString(PyExc_ValueError, message.c_str());
      }
    }
  });

  // Where the table's readings hold three correct significant digits, for
  // the documentation of table=True.
  module.def("table_limits", [] {
    py::dict limits;
    limits["tail_x"] = kTailThreeDigitsX;
    limits["quantile_tail"] = kQuantileThreeDigitsTail;
    limits["density_x"] = kDensityThreeDigitsX;
    limits["between_floor"] = kBetweenThreeDigitsFloor;
    return limits;
  });
  module.def("answers", &Answers, py::arg("reading"), py::arg("values"), py::arg("loc"),
             py::arg("scale"), py::arg("table"));
  module.def("between", &BetweenAnswers, py::arg("a"), py::arg("b"), py::arg("loc"),
             py::arg("scale"), py::arg("table"));
  module.def("x2p", &Conversions<XToP>, py::arg("x"));
  module.def("p2x", &Conversions<PToX>, py::arg("p"));
  module.def(
      "read_number", [](std::string_view text) { return ReadNumber(text); }, py::arg("text"));
  module.def("write_number", &Written, py::arg("value"), py::arg("decimal_mark"));
}
