/*
 * Forwards rounding to the standard library, keeping cmath out of the header.
 */
#include "engine/base/Geometry.hpp"

#include <cmath>

namespace varnel {

double Floor(double v) { return std::floor(v); }
double Ceil(double v) { return std::ceil(v); }
double Round(double v) { return std::round(v); }

}  // namespace varnel
