// How fast the chip and the player run inside the page: a tune played frame by frame into a sink
// that keeps nothing, as fast as the page can, timed by the page's clock. For the benchmark rows
// (the page with ?bench=chip); the show never calls it.
#pragma once

namespace md::web {

// Plays built-in tune `tune` (0..8) for `seconds` of music; returns the music's seconds per
// second of work (times real time).
double measure_chip_speed(int tune, double seconds);

} // namespace md::web
