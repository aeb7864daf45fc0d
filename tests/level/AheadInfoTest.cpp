// The HUD lines ahead, along a route with two limits and one platform zone, for an engine 20 units
// long: the limit until its start, the zone's start, the platform left while the engine overlaps the
// zone, and how far back the train must go once it has run past it.
#include <gtest/gtest.h>

#include <string>

#include "level/AheadInfo.h"

namespace rx::test {
namespace {

TEST(AheadInfoTest, LinesAlongTheRoute) {
  AheadInfo ahead;
  ahead.limits = {{400.0f, 60}, {900.0f, 90}};
  ahead.zones = {{1000.0f, 1180.0f}};
  struct Row {
    float nose;
    int zone;
    std::string limit;
    std::string station;
  };
  const Row rows[] = {
      {0.0f, 0, "60 in 400 m", "in 1.0 km"},
      {-1250.0f, 0, "60 in 1.6 km", "in 2.2 km"},
      {399.6f, 0, "60 in 0 m", "in 600 m"},
      {400.0f, 0, "90 in 500 m", "in 600 m"},
      {999.5f, 0, "", "in 0 m"},
      {1000.0f, 0, "", "200 m left"},
      {1199.0f, 0, "", "1 m left"},
      {1200.0f, 0, "", "0 m left"},
      {1212.5f, 0, "", "12 m back"},
      {1212.5f, -1, "", ""},
      {50.0f, 1, "60 in 350 m", ""},
  };
  for (const Row& r : rows) {
    const AheadFigures f = ahead.At(r.nose, 20.0f, r.zone);
    EXPECT_EQ(AheadInfo::LimitText(f), r.limit) << "nose at " << r.nose;
    EXPECT_EQ(AheadInfo::StationText(f), r.station) << "nose at " << r.nose;
  }
}

}  // namespace
}  // namespace rx::test
