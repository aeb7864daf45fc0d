// The shipped house adverts load, and a bad file names the file, the path and the problem.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/AdContent.h"

namespace rx::test {
namespace {

// Checks the house adverts from both ends: the shipped data through GameAdContent(), then a broken
// inline document through ParseAdContent(), whose errors are searched by substring.
TEST(AdContentTest, TheShippedFileHasCardsOfEveryKind) {
  const AdContentLoad& ads = GameAdContent();
  // front() on an empty vector is undefined, so the message tests for that first.
  ASSERT_TRUE(ads.ok()) << (ads.errors.empty() ? "" : ads.errors.front());
  for (HouseAdKind kind : {HouseAdKind::Interstitial, HouseAdKind::Rewarded, HouseAdKind::Banner, HouseAdKind::AppOpen}) {
    EXPECT_TRUE(std::any_of(ads.cards.begin(), ads.cards.end(), [kind](const HouseAdCard& c) { return c.kind == kind; }));
  }
  EXPECT_EQ(ads.settings.rewardnum, 0) << "a finished video never sends the player to the title";
}

TEST(AdContentTest, ABadFileIsRejectedWithItsPath) {
  // One document breaks several rules, so the parser must keep collecting errors after the first.
  const AdContentLoad bad = ParseAdContent(
      R"({"settings": {"appKey": "k", "packageName": "p", "storeDetailsPage": "file:///x"},
          "cards": [{"kind": "poster", "title": "T"}]})",
      "ads.json");
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(bad.cards.empty());
  auto has = [&](const char* text) {
    return std::any_of(bad.errors.begin(), bad.errors.end(), [text](const std::string& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("settings.storeDetailsPage"));
  EXPECT_TRUE(has("cards[0].kind"));
  // The only card's kind is "poster", so none counts as rewarded and this rule fails too.
  EXPECT_TRUE(has("needs at least one rewarded card"));
}

}  // namespace
}  // namespace rx::test
