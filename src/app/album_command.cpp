// Each tune is played from its start on a chip of its own, frame by frame as in the show, its
// samples faded, resampled and written through libsndfile under a temporary name. The cover is a
// frame of the menu from a headless run of the show, scaled as the window scales it.
#include "app/album_command.h"

#include "app/headless_rig.h"
#include "app/module_source.h"
#include "app/progress_line.h"
#include "app/stop_request.h"
#include "chip/chip_bus.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "outputs/fade_out.h"
#include "outputs/flac_tags.h"
#include "outputs/output_error.h"
#include "outputs/pending_file.h"
#include "outputs/picture_canvas.h"
#include "outputs/resampler.h"
#include "outputs/sound_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace md::app {
namespace {

// Renders the chosen tunes to sound files one after another and puts a cover and a playlist beside
// them. Every tune is loaded and its length worked out before any sound is rendered, so a tune
// that fails to load ends the run early and the progress line knows its total. Samples then pass
// from the chip through the fade and, if needed, a resampler to the file writer, and a file is
// committed only after that chain is flushed. Output failures and stop signals reach the command
// as exceptions, which it turns into a message and an exit status.
constexpr const char* ALBUM_TITLE = "MUSICDISK";
constexpr const char* ALBUM_YEAR = "2026";
constexpr const char* CHIP_COMMENT = "FM synthesis on an emulated YM3812 (two-operator FM chip)";
// Goes into the tags as the album's total even when fewer tunes are chosen; the progress label
// counts the chosen ones.
constexpr int TRACK_TOTAL = 9;
// The cover: the menu open, with its selector, a second after the white flash; 960x720.
constexpr std::uint32_t COVER_FRAME = 600;
constexpr int COVER_WIDTH = 960, COVER_HEIGHT = 720;

// One tune's place on the album and how long it plays, in display frames.
struct Track {
    int tune;
    ModuleSource source;
    std::string title, author, file_name;
    std::uint64_t fade_start; // the first frame of the fade
    std::uint64_t frames;     // frames played in all
};

// Replaces characters that are separators or reserved in file names: "A/B: C" becomes "A_B_ C".
std::string file_safe(const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(std::strchr("/\\:*?\"<>|", c) ? '_' : c);
    return out;
}

// Returns nothing when the module cannot be loaded, with the reason in `error`.
std::optional<Track> plan_track(int tune, const Options& o, std::string& error) {
    std::optional<ModuleSource> src = load_module_source(std::to_string(tune), error);
    if (!src) return std::nullopt;
    // Read before the source is moved into the track below.
    const music::ModuleFacts facts = music::module_facts(src->module, src->rate);
    const music::SongLoop& loop = facts.loop;
    Track t{tune, std::move(*src), facts.title, facts.author, {}, 0, 0};
    // Two digits keep the files in track order when sorted by name: tune 3 starts with "03 - ".
    char number[8];
    std::snprintf(number, sizeof number, "%02d", tune);
    t.file_name = std::string(number) + " - " + file_safe(t.title) + "." +
                  outputs::sound_format_name(o.album_format);
    // Frames are the 1-based calls of the player clock: the intro is the frames before the loop's
    // first, then each pass of the loop, then the fade.
    const std::uint64_t intro = loop.loop_frame - 1;
    const std::uint64_t pass = loop.return_frame - loop.loop_frame;
    // With loop_frame 101, return_frame 501 and two loops, the intro is 100 frames and a pass 400,
    // so the fade starts at frame 901; 350 frames of fade make 1250 in all.
    t.fade_start = intro + static_cast<std::uint64_t>(o.loops) * pass + 1;
    t.frames =
        t.fade_start - 1 +
        static_cast<std::uint64_t>(std::llround(o.fade_seconds * platform::FRAMES_PER_SECOND));
    return t;
}

std::uint32_t album_rate(const Options& o) {
    if (o.sample_rate != 0) return o.sample_rate;
    const bool lossless =
        o.album_format == outputs::SoundFormat::Flac || o.album_format == outputs::SoundFormat::Wav;
    return lossless ? 44100 : 48000;
}

// The menu as the show draws it at COVER_FRAME, as a 4:3 PNG.
std::vector<unsigned char> cover_png() {
    // Fresh options, so the user's own settings do not alter the cover.
    Options show;
    show.frame_limit = COVER_FRAME;
    std::FILE* quiet = std::tmpfile(); // the show prints nothing before its quit; kept apart
    outputs::PictureCanvas canvas;
    {
        // The inner block ends the rig's life before the file it was given is closed; the canvas
        // outlives it and keeps the picture.
        HeadlessRig rig(show, quiet ? quiet : stdout);
        run_show_headless(rig);
        outputs::fit_canvas(canvas, COVER_WIDTH, COVER_HEIGHT);
        outputs::draw_canvas(canvas, rig.vga.video());
    }
    if (quiet) std::fclose(quiet);
    std::vector<unsigned char> png;
    std::string error;
    if (!outputs::encode_rgb_png(canvas, png, error))
        throw outputs::OutputError{"cover.png: " + error};
    return png;
}

// Plays one planned track into a temporary file. A throw on the way leaves before commit(), so an
// incomplete track is not committed.
void render_track(const Track& t, const Options& o, const std::string& path,
                  const std::vector<unsigned char>& cover, const StopRequest& stop,
                  ProgressLine& progress, std::uint64_t done_before, std::uint64_t all_frames,
                  const std::string& label) {
    const std::uint32_t rate = album_rate(o);
    const bool flac = o.album_format == outputs::SoundFormat::Flac;
    // FLAC gets the bare track number because its total is added after the writer closes; the
    // other formats carry both at once, as in "3/9".
    outputs::SoundTags tags{t.title,
                            t.author,
                            ALBUM_TITLE,
                            flac ? std::to_string(t.tune)
                                 : std::to_string(t.tune) + "/" + std::to_string(TRACK_TOTAL),
                            ALBUM_YEAR,
                            CHIP_COMMENT};
    // The order of these objects matters: each later stage feeds an earlier one, and destruction
    // runs in reverse, so no stage outlives its target.
    outputs::PendingFile file(path);
    outputs::SoundFileWriter writer(file.temp_path(), path, o.album_format, rate, tags);
    std::optional<outputs::Resampler> resampler;
    if (rate != chip::CHIP_FILE_RATE) resampler.emplace(writer, static_cast<double>(rate));
    platform::SampleSink& into =
        resampler ? static_cast<platform::SampleSink&>(*resampler) : writer;
    // The fade sits ahead of the resampler, so its bounds are counted in samples at the chip's
    // rate, not at the file's.
    const std::uint64_t fade_from =
        chip::frame_start_sample(static_cast<std::uint32_t>(t.fade_start));
    // Frames count from 1, so the start of frame `frames + 1` is the end of the last one played.
    const std::uint64_t end = chip::frame_start_sample(static_cast<std::uint32_t>(t.frames + 1));
    outputs::FadeOut fade(into, fade_from, end - fade_from);

    chip::ChipBus chip(true);
    chip.attach_samples(&fade);
    auto player = std::make_unique<music::Player>(&chip);
    auto block = std::make_unique<music::TuneBlock>();
    music::bind_tune(*block, t.source.module);
    music::start_tune(*player, *block, t.source.rate);
    const platform::VideoState no_picture{};
    for (std::uint64_t f = 1; f <= t.frames; ++f) {
        // The retrace comes before the player's step: it renders the frame just ended, and the
        // register writes that follow belong to frame f.
        chip.retrace_begins(static_cast<std::uint32_t>(f), no_picture);
        music::player_clock_frame(*player);
        if (stop.requested()) throw StopRequested{};
        if (f % platform::FRAMES_PER_SECOND == 0) {
            progress.update(label, static_cast<double>(f) / t.frames,
                            static_cast<double>(done_before + f) / all_frames);
        }
    }
    // The last frame's samples are rendered as the next one begins.
    chip.retrace_begins(static_cast<std::uint32_t>(t.frames + 1), no_picture);
    // Flushed from the source towards the file: the chip first, then what the resampler still
    // holds, then the writer. Another order would lose the tail.
    chip.finish();
    if (resampler) resampler->finish();
    writer.close();
    if (flac) {
        std::string error;
        // Edits the closed temporary file, so it must stand between close() and commit().
        if (!outputs::add_flac_cover_and_total(file.temp_path(), std::to_string(TRACK_TOTAL), cover,
                                               COVER_WIDTH, COVER_HEIGHT, error))
            throw outputs::OutputError{outputs::output_failure(path, error)};
    }
    file.commit();
}

} // namespace

int run_album_command(const Options& o, std::FILE* err) {
    const std::filesystem::path dir(o.album_dir);
    std::error_code ec;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(err, "musicdisk: %s: %s\n", o.album_dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<int> tunes = o.album_tunes;
    std::sort(tunes.begin(), tunes.end()); // track order
    std::vector<Track> tracks;
    std::uint64_t all_frames = 0;
    for (int tune : tunes) {
        std::string error;
        std::optional<Track> track = plan_track(tune, o, error);
        if (!track) {
            std::fprintf(err, "musicdisk: %s\n", error.c_str());
            return 1;
        }
        tracks.push_back(std::move(*track));
        all_frames += tracks.back().frames;
    }

    // Declared outside the try so that the handler can still ask which signal came.
    const StopRequest stop;
    ProgressLine progress(err);
    std::size_t written = 0;
    try {
        const std::vector<unsigned char> cover = cover_png();
        outputs::write_whole_file((dir / "cover.png").string(), std::string(cover.begin(), cover.end()));
        std::string playlist = "#EXTM3U\n";
        // Frames of the finished tracks, the base for the overall progress.
        std::uint64_t done = 0;
        for (const Track& t : tracks) {
            const std::string label = "album: " + t.file_name + " (" + std::to_string(written + 1) +
                                      "/" + std::to_string(tracks.size()) + ")";
            render_track(t, o, (dir / t.file_name).string(), cover, stop, progress, done,
                         all_frames, label);
            done += t.frames;
            ++written;
            // The length is cut to whole seconds, and the file name has no directory, so the album
            // folder can be moved.
            playlist += "#EXTINF:" +
                        std::to_string(static_cast<long>(t.frames / platform::FRAMES_PER_SECOND)) +
                        "," + t.author + " - " + t.title + "\n" + t.file_name + "\n";
        }
        // Written last, so a playlist names only files that were committed.
        outputs::write_whole_file((dir / (std::string(ALBUM_TITLE) + ".m3u")).string(), playlist);
    } catch (const outputs::OutputError& e) {
        progress.clear();
        std::fprintf(err, "musicdisk: %s\n", e.message.c_str());
        return 1;
    } catch (const StopRequested&) {
        progress.clear();
        std::fprintf(err, "musicdisk: %s: stopped; %zu of %zu files written to %s, no playlist\n",
                     signal_name(stop.signal()), written, tracks.size(), o.album_dir.c_str());
        return stopped_status(stop.signal());
    }
    progress.clear();
    std::fprintf(err, "musicdisk: %zu files, the playlist and the cover written to %s\n",
                 tracks.size(), o.album_dir.c_str());
    return 0;
}

} // namespace md::app
