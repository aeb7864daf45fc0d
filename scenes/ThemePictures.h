#pragma once
// The level page's ten theme pictures: small painted landscapes, picture i painted from the theme
// whose "picture" is i (data/themes.json), so that a level's picture shows the scenery the level is
// built in: its sky, hills, ground, trees by kind, buildings, and open water where the theme has it.
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace rx {

struct ThemeDef;
struct ThemeLoad;

inline constexpr int kThemePictureWidth = 96;
inline constexpr int kThemePictureHeight = 128;

// One picture of `theme`; `index` names the texture ("map_theme_<index>") and varies the hills.
std::shared_ptr<Sprite> PaintThemePicture(const ThemeDef& theme, int index);

// The ten pictures in picture order; a picture no theme claims is painted from the default theme.
std::vector<std::shared_ptr<Sprite>> PaintThemePictures(const ThemeLoad& themes);

}  // namespace rx
