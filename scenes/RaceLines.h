#pragma once
// The two lines of a race track. The player's line is the level file's route; the computer's line runs
// beside it, `spacing` units to the right, through the same pieces: its straights as long, its curves
// about the same centres (tighter on the inside of a turn, wider on the outside) and climbing as much,
// so that any point of one line has a point of the other straight across from it.
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/LevelRoute.h"

namespace rx {

// The computer's line of a race track whose player's line is `route`.
RouteDef OpponentRoute(const RouteDef& route, float spacing);

// The distance along `opponent` straight across from distance `d` along `player` (the same piece, the
// same share of it).
float AcrossOnOpponent(const LevelRoute& player, const LevelRoute& opponent, float d);

// A line that leaves `line` at distance `at`, level, heading the way `line` heads there, made of
// `pieces` (a junction's branch).
RouteDef BranchLine(const LevelRoute& line, float at, const std::vector<TrackPieceDef>& pieces);

// The computer's line's copy of a junction's dead end: `branch` (the player's, from the junction at
// the start of route piece `piece`) mirrored about the computer's line, so that it leaves to the
// outside as the player's dead end does, away from the other line: each piece's curvature becomes
// twice the line's curvature there less its own (a straight dead end off a right turn becomes a
// curve to the right at half the turn's radius), its length kept.
std::vector<TrackPieceDef> OpponentBranch(const RouteDef& opponent, size_t piece, const std::vector<TrackPieceDef>& branch);

// The least distance on the ground plane between `line` (from `from` to its end) and any point of
// `other`, sampled every couple of units.
float Clearance(const LevelRoute& line, const LevelRoute& other, float from = 0.0f);
// The least distance on the ground plane from `p` to any point of `line`.
float Clearance(const Vec3& p, const LevelRoute& line);

}  // namespace rx
