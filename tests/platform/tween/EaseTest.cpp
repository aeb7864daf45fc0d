/*
 * Checks easing curves against formulas computed separately in double precision, and the
 * conversion of curve and loop names to values and back. One table drives both tests: a row pairs
 * an enum value with its name and a reference formula, so a new curve needs a row here. The
 * formulas are sampled only strictly between 0 and 1, while the values at and beyond the ends are
 * checked exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace rx {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// Four parabolas that meet at height 1, so the joins have no jump. As n equals d squared, the
// first arc reaches 1 at t = 1/d, and the second, centred on 1.5/d, gives 0.25 + 0.75 = 1 at both
// its edges. For t = 0.5 the second arc yields about 0.7656.
double OutBounce(double t) {
  const double n = 7.5625;
  const double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

struct EaseCase {
  Ease ease;
  const char* name;
  std::function<double(double)> f;  // the closed form on 0 < t < 1
};

const double c1 = 1.70158;
const double c2 = c1 * 1.525;
// One more than c1, so that the in-back cubic ends on c3 - c1 = 1.
const double c3 = c1 + 1;

const EaseCase kCases[] = {
    {Ease::Linear, "linear", [](double t) { return t; }},
    {Ease::InQuad, "easeInQuad", [](double t) { return t * t; }},
    {Ease::OutQuad, "easeOutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, "easeInOutQuad", [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {Ease::InCubic, "easeInCubic", [](double t) { return t * t * t; }},
    {Ease::OutCubic, "easeOutCubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, "easeInOutCubic", [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }},
    {Ease::InQuart, "easeInQuart", [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, "easeOutQuart", [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InOutQuart, "easeInOutQuart", [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(1 - t, 4); }},
    {Ease::InQuint, "easeInQuint", [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, "easeOutQuint", [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint, "easeInOutQuint",
     [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - 16 * std::pow(1 - t, 5); }},
    {Ease::InSine, "easeInSine", [](double t) { return 1 - std::cos(t * kPiD / 2); }},
    {Ease::OutSine, "easeOutSine", [](double t) { return std::sin(t * kPiD / 2); }},
    {Ease::InOutSine, "easeInOutSine", [](double t) { return -(std::cos(kPiD * t) - 1) / 2; }},
    {Ease::InExpo, "easeInExpo", [](double t) { return std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, "easeOutExpo", [](double t) { return 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo, "easeInOutExpo",
     [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
    {Ease::InCirc, "easeInCirc", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, "easeOutCirc", [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::InOutCirc, "easeInOutCirc",
     [](double t) {
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
     }},
    {Ease::InBack, "easeInBack", [](double t) { return c3 * t * t * t - c1 * t * t; }},
    {Ease::OutBack, "easeOutBack", [](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
    {Ease::InOutBack, "easeInOutBack",
     [](double t) {
       return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (2 * t - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic, "easeInElastic",
     [](double t) { return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * 2 * kPiD / 3); }},
    {Ease::OutElastic, "easeOutElastic",
     [](double t) { return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * 2 * kPiD / 3) + 1; }},
    {Ease::InOutElastic, "easeInOutElastic",
     [](double t) {
       // With this factor the sine's argument is -pi/2 at t = 0.5, so both branches give 0.5 there
       // and the halves join.
       const double c5 = 2 * kPiD / 4.5;
       return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                      : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5) / 2 + 1;
     }},
    {Ease::InBounce, "easeInBounce", [](double t) { return 1 - OutBounce(1 - t); }},
    {Ease::OutBounce, "easeOutBounce", [](double t) { return OutBounce(t); }},
    {Ease::InOutBounce, "easeInOutBounce",
     [](double t) { return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
    {Ease::Spring, "spring",
     [](double t) {
       // Passes its target on the way: t = 0.5 gives about 1.05, and the last factor shrinks to 1
       // as t reaches 1.
       return (std::sin(t * kPiD * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
     }},
    {Ease::Punch, "punch", [](double t) { return (1 - t) * std::sin(6 * kPiD * t); }},
};

TEST(EaseTest, EveryCurveMatchesItsClosedFormAndIsPinnedAtTheEnds) {
  // Only the array's size is needed, so a missing row stops the build instead of leaving a curve
  // untested.
  static_assert(std::size(kCases) == static_cast<size_t>(kEaseCount), "one case per curve");
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9}) {
      // The curve gets t rounded to float and the formula gets the double, so exact equality can't
      // be expected.
      EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.f(t), 2e-4) << "t = " << t;
    }
    // Exact on purpose: the in-expo formula alone would give 2^-10, about 0.001, at t = 0.
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
    // Punch swings about zero and comes back to it, so it ends at 0 where the others end at 1.
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), c.ease == Ease::Punch ? 0.0f : 1.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5f), c.ease == Ease::Punch ? 0.0f : 1.0f);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (const EaseCase& c : kCases) {
    EXPECT_EQ(EaseName(c.ease), c.name);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(ParseEase(c.name).has_value()) << c.name;
    EXPECT_EQ(*ParseEase(c.name), c.ease) << c.name;
  }
  // Near misses: one letter too many, nothing at all, and a different capital. Matching is exact
  // and case-sensitive.
  EXPECT_FALSE(ParseEase("easeOutBackk").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
  EXPECT_FALSE(ParseEase("EaseOutBack").has_value());

  for (LoopType l : {LoopType::None, LoopType::Loop, LoopType::PingPong}) {
    EXPECT_EQ(ParseLoopType(LoopTypeName(l)), l);
  }
  // Pins the spelling itself, which a round trip would not notice changing.
  EXPECT_EQ(ParseLoopType("pingPong"), LoopType::PingPong);
  EXPECT_FALSE(ParseLoopType("pingpong2").has_value());
}

}  // namespace
}  // namespace rx
