#pragma once
// The icons of the menu pages, added to the program's icon atlas (Icons) beside the game's own
// (GameIcons.h), drawn the same way: white on transparent, tinted by whatever shows them.
//
// Names: "gear", "cart", "gift", "trophy", "podium", "share", "power", "infinity", "flag", "grid",
// "user", "thumb", "video", "photo", "back", "forward", and "plate" (the round plate of the menu's buttons, kept
// clear of its cell's edge so that a plate drawn small never picks up its neighbour's pixels).
namespace rx {

// Registers every icon above with the atlas. Calling it again does nothing.
void RegisterMenuIcons();

}  // namespace rx
