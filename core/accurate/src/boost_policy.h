// How the true values call Boost.Math: every argument is checked before it
// reaches Boost, so a domain, pole, overflow, evaluation or rounding error
// would be a fault of this room and is raised as the system's Exception. A
// result below the smallest long double is 0, which is the answer. No
// promotion: the precision of the work is chosen here, not by the library's
// defaults. Included first, before any Boost header, by each file that calls
// Boost.Math.
#pragma once

// Boost.Math's own defaults too, for what it calls inside with them (the
// root finder of erf_inv where long double is wider than 64 bits): the
// handlers below, not Boost's, whose formatting of the
// message through a string stream brings the whole of iostreams into the web
// page's module.
#define BOOST_MATH_DOMAIN_ERROR_POLICY user_error
#define BOOST_MATH_POLE_ERROR_POLICY user_error
#define BOOST_MATH_OVERFLOW_ERROR_POLICY user_error
#define BOOST_MATH_EVALUATION_ERROR_POLICY user_error
#define BOOST_MATH_ROUNDING_ERROR_POLICY user_error

#include <boost/math/policies/policy.hpp>
#include <string>

#include "normcalc/numtext.h"

namespace normcalc::accurate {

template <int kDigits>
using CheckedPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::user_error>,
    boost::math::policies::pole_error<boost::math::policies::user_error>,
    boost::math::policies::overflow_error<boost::math::policies::user_error>,
    boost::math::policies::evaluation_error<boost::math::policies::user_error>,
    boost::math::policies::rounding_error<boost::math::policies::user_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_float<false>, boost::math::policies::promote_double<false>,
    boost::math::policies::digits2<kDigits>>;

[[noreturn]] inline void RaiseBoostError(const char* kind, const char* function,
                                         const char* message) {
  throw Exception(std::string("Boost.Math ") + kind + " in " + function + ": " + message);
}

}  // namespace normcalc::accurate

namespace boost::math::policies {

// The handlers that the policy names: each raises the system's Exception
// with Boost's function name and message, unformatted.
template <class T>
T user_domain_error(const char* function, const char* message, const T&) {
  normcalc::accurate::RaiseBoostError("domain error", function, message);
}
template <class T>
T user_pole_error(const char* function, const char* message, const T&) {
  normcalc::accurate::RaiseBoostError("pole error", function, message);
}
template <class T>
T user_overflow_error(const char* function, const char* message, const T&) {
  normcalc::accurate::RaiseBoostError("overflow", function, message);
}
template <class T>
T user_evaluation_error(const char* function, const char* message, const T&) {
  normcalc::accurate::RaiseBoostError("evaluation error", function, message);
}
template <class T, class TargetType>
T user_rounding_error(const char* function, const char* message, const T&, const TargetType&) {
  normcalc::accurate::RaiseBoostError("rounding error", function, message);
}

}  // namespace boost::math::policies
