#include "game/trig.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace trig {

namespace {

// A double-double: the unevaluated sum hi + lo with |lo| at most half an ulp of hi. The
// steps are the classic error-free ones (Knuth's two-sum, Dekker's split product); they need
// every operation rounded to double on its own: no wider intermediates, and no contraction
// into fused multiply-adds (the build passes -ffp-contract=off).
static_assert(FLT_EVAL_METHOD == 0, "double-double arithmetic needs doubles rounded as such");
struct DD {
  double hi;
  double lo;
};

constexpr DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

constexpr DD QuickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

constexpr DD Split(double a) {       // two halves of 26 bits; |a| < 2^995
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

constexpr DD TwoProduct(double a, double b) {
  const double p = a * b;
  const DD x = Split(a);
  const DD y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr DD Add(DD a, DD b) {
  const DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  const DD u = QuickTwoSum(s.hi, s.lo + t.hi);
  return QuickTwoSum(u.hi, u.lo + t.lo);
}

constexpr DD Negated(DD a) { return {-a.hi, -a.lo}; }

constexpr DD Sub(DD a, DD b) { return Add(a, Negated(b)); }

constexpr DD Mul(DD a, DD b) {
  const DD p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DD Div(DD a, double b) {
  const double q1 = a.hi / b;
  const DD r = Sub(a, TwoProduct(q1, b));
  return QuickTwoSum(q1, r.hi / b);
}

DD Div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  const DD r = Sub(a, Mul(b, {q1, 0.0}));
  const double q2 = r.hi / b.hi;
  const DD s = Sub(r, Mul(b, {q2, 0.0}));
  return Add(QuickTwoSum(q1, q2), {s.hi / b.hi, 0.0});
}

DD Sqrt(DD a) {
  const double x = std::sqrt(a.hi);
  const DD r = Sub(a, TwoProduct(x, x));
  return QuickTwoSum(x, r.hi / (2.0 * x));
}

constexpr DD kOne = {1.0, 0.0};
// pi/2 to 159 bits in three parts, and pi/2, pi and pi/4 as double-doubles.
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;
constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;
constexpr DD kHalfPi = {kHalfPi1, kHalfPi2};
constexpr DD kPi = {2.0 * kHalfPi1, 2.0 * kHalfPi2};
constexpr DD kQuarterPi = {0.5 * kHalfPi1, 0.5 * kHalfPi2};
constexpr double kLargestReduced = 0x1p20;

// x = k pi/2 + r with |r| <= pi/4 (a hair more), and k mod 4.
DD Reduce(double x, int& quadrant) {
  const double k = std::nearbyint(x * (1.0 / kHalfPi1));
  const DD p1 = TwoProduct(k, kHalfPi1);
  const DD p2 = TwoProduct(k, kHalfPi2);
  DD r = TwoSum(x, -p1.hi);
  r = Add(r, {-p1.lo, 0.0});
  r = Sub(r, p2);
  r = Add(r, {-k * kHalfPi3, 0.0});
  quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
  return r;
}

// The coefficients of the Taylor series to r^27 (sine) and r^26 (cosine), (-1)^k / n!, and
// of the arc tangent's to w^33, (-1)^k / (2k + 1), worked out by the compiler in the same
// arithmetic.
constexpr int kSineTerms = 14;
constexpr int kArcTangentTerms = 17;

struct Coefficients {
  DD sine[kSineTerms];
  DD cosine[kSineTerms];
  DD arcTangent[kArcTangentTerms];
};

constexpr Coefficients MakeCoefficients() {
  Coefficients c{};
  c.cosine[0] = kOne;
  DD inverseFactorial = kOne;  // 1 / n!
  for (int n = 1; n < 2 * kSineTerms; ++n) {
    inverseFactorial = Div(inverseFactorial, n);
    const int k = n / 2;
    (n % 2 == 1 ? c.sine : c.cosine)[k] = k % 2 == 0 ? inverseFactorial : Negated(inverseFactorial);
  }
  for (int k = 0; k < kArcTangentTerms; ++k) {
    const DD inverse = Div(kOne, 2 * k + 1);
    c.arcTangent[k] = k % 2 == 0 ? inverse : Negated(inverse);
  }
  return c;
}
constexpr Coefficients kCoefficients = MakeCoefficients();

// A series in x^2 by Horner's rule: c[0] + x^2 (c[1] + x^2 (...)).
template <int N>
DD Series(const DD (&c)[N], DD x2) {
  DD s = c[N - 1];
  for (int i = N - 2; i >= 0; --i) s = Add(c[i], Mul(x2, s));
  return s;
}

// For |r| <= pi/4 the rest of the series lies below 2^-106 of the value.
DD SinSeries(DD r) { return Mul(r, Series(kCoefficients.sine, Mul(r, r))); }

DD CosSeries(DD r) { return Series(kCoefficients.cosine, Mul(r, r)); }

// atan w for 0 <= w <= 1: halved up to three times (atan w = 2 atan(w / (1 + sqrt(1 +
// w^2)))) to at most tan(pi/32), then the series to w^33.
DD AtanOfUnit(DD w) {
  double scale = 1.0;
  for (int i = 0; i < 3 && w.hi > 0.1; ++i) {
    w = Div(w, Add(kOne, Sqrt(Add(kOne, Mul(w, w)))));
    scale *= 2.0;
  }
  const DD s = Series(kCoefficients.arcTangent, Mul(w, w));
  const DD a = Mul(w, s);
  return {a.hi * scale, a.lo * scale};
}

// num / den for 0 <= num <= den, den finite and above 0.
DD Quotient(double num, double den) {
  int exponent = 0;
  std::frexp(den, &exponent);  // brought near 1, so that nothing overflows
  num = std::ldexp(num, -exponent);
  den = std::ldexp(den, -exponent);
  const double q = num / den;
  const DD p = TwoProduct(q, den);
  return QuickTwoSum(q, ((num - p.hi) - p.lo) / den);
}

}  // namespace

double Sin(double x) {
  if (x == 0.0) return x;  // its sign kept
  if (!(std::fabs(x) < kLargestReduced)) return std::sin(x);
  int quadrant = 0;
  const DD r = Reduce(x, quadrant);
  const DD v = quadrant % 2 == 0 ? SinSeries(r) : CosSeries(r);
  return quadrant >= 2 ? -v.hi : v.hi;
}

double Cos(double x) {
  if (!(std::fabs(x) < kLargestReduced)) return std::cos(x);
  int quadrant = 0;
  const DD r = Reduce(x, quadrant);
  const DD v = quadrant % 2 == 0 ? CosSeries(r) : SinSeries(r);
  return quadrant == 1 || quadrant == 2 ? -v.hi : v.hi;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  // Worked out in the first octant: beyond 45 degrees from the x axis it is a quarter turn
  // less the angle from the y axis, and left of the y axis half a turn less its mirror's.
  const bool steep = ay > ax;
  DD angle = {0.0, 0.0};
  if (std::isinf(ax) && std::isinf(ay)) {
    angle = kQuarterPi;
  } else if (!std::isinf(steep ? ay : ax) && (ax != 0.0 || ay != 0.0)) {
    angle = AtanOfUnit(steep ? Quotient(ax, ay) : Quotient(ay, ax));
  }
  if (steep) angle = Sub(kHalfPi, angle);
  if (std::signbit(x)) angle = Sub(kPi, angle);
  return std::signbit(y) ? -angle.hi : angle.hi;
}

}  // namespace trig
