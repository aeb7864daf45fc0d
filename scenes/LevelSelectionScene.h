#pragma once
// The level map, scene "LevelSelectionPage": an orthographic camera (LevelSelectionCamera) over a strip
// of thirty level buttons that winds along a railway, each button standing on the theme picture of
// its level. A button is a sprite named "Level<n>" with a box collider, an animator (pulsing, off until
// the page enables it), three star children ("Stars1" … "Stars3") and LevelDetailsInLevelSelection
// with the stop count and time limit of its level file (a level without a file is marked not built).
// Over the map: the page's bar (Back, title, coin read-out with its store button, star total, rate
// button, the train picture), the note text "MapNote", the level details panel, the unlock panel
// ("Cancel_star", "UnlockUsingCoins", "UnlockUsingStars"), the rate prompt ("Cancel", "RateIt") and
// the fade. The gate markers stand on levels 6, 11, 16, 21 and 26.
namespace rx {

class Scene;

// World units between two level buttons along the map.
inline constexpr float kLevelMapSpacing = 2.6f;

void BuildLevelSelectionScene(Scene& scene);

}  // namespace rx
