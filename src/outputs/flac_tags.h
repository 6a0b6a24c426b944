// What libsndfile cannot put into a FLAC file, added through libFLAC's metadata editor once the
// file is complete: the track total beside the track number, and the cover as a front-cover
// picture block. It touches no audio.
#pragma once

#include <string>
#include <vector>

namespace md::outputs {

// Adds TRACKTOTAL=`track_total` to the Vorbis comment and `png` (width x height) as the front
// cover of the FLAC file at `path`; false with `error` set when libFLAC cannot.
bool add_flac_cover_and_total(const std::string& path, const std::string& track_total,
                              const std::vector<unsigned char>& png, int width, int height,
                              std::string& error);

} // namespace md::outputs
