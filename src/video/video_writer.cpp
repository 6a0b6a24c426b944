// One output context with a video and an audio stream. Pictures are scaled in YUV (BT.709,
// limited range, tagged so): the palette is converted, not the picture, and the chroma of each
// 2x2 block averaged into the 4:2:0 planes; sound goes out in the codec's frame size. Every call
// into FFmpeg that can fail is checked and turned into one OutputError line.
#include "video/video_writer.h"

#include "outputs/output_error.h"
#include "platform/video_state.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sched.h>

namespace md::video {

using outputs::output_failure;
using outputs::OutputError;
using outputs::VIDEO_SAMPLE_RATE;
namespace {

// One row per extension. The encoder names are what FFmpeg is asked for, while the other two names
// appear only in error text. The constructor compares video_encoder with "libx264" to choose the
// encoder options and the audio bit rate, so changing that string also changes those choices.
struct Container {
    const char* extension;
    const char* video_encoder; // by name: the library that makes the format
    const char* audio_encoder;
    const char* video_name; // for messages
    const char* audio_name;
};

constexpr Container CONTAINERS[] = {
    {".mp4", "libx264", "aac", "H.264", "AAC"},
    {".webm", "libvpx-vp9", "libopus", "VP9", "Opus"},
    {".mkv", "libvpx-vp9", "libopus", "VP9", "Opus"},
};

// Compares the end of the path byte for byte, so "show.mp4" matches and "show.MP4" does not. The
// result points into the static table and stays valid; null makes the constructor throw.
const Container* container_for(const std::string& path) {
    for (const Container& c : CONTAINERS) {
        const std::string ext = c.extension;
        if (path.size() >= ext.size() &&
            path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return &c;
    }
    return nullptr;
}

// A palette entry (6-bit DAC components) as 0x00YYUUVV, BT.709 with limited range.
std::uint32_t yuv_of(const std::uint8_t* dac) {
    const double r = platform::dac_to_8bit(dac[0]), g = platform::dac_to_8bit(dac[1]),
                 b = platform::dac_to_8bit(dac[2]);
    // The weights add up to 1, so a grey has luma equal to its components and both colour
    // differences at 0. Full white (255, 255, 255) gives Y = 16 + 219 = 235 and U = V = 128.
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    auto level = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    const std::uint32_t y = level(16 + luma * 219 / 255);
    // 1.8556 is 2 * (1 - 0.0722), which brings the widest difference to 112 steps either side of
    // 128. Full blue has luma 18.4, so U = 128 + 236.6 * 224 / 473.2 = 240. V works the same way
    // with red's weight.
    const std::uint32_t u = level(128 + (b - luma) * 224 / (1.8556 * 255));
    const std::uint32_t v = level(128 + (r - luma) * 224 / (1.5748 * 255));
    return y << 16 | u << 8 | v;
}

// What yuv_of gives for r = g = b = 0, in the same packing, so that the canvas background and the
// palette's colours can share one pixel buffer.
constexpr std::uint32_t YUV_BLACK = 16u << 16 | 128u << 8 | 128u;

// The cores this process may run on (taskset, cgroups): the encoders' threads, so that a run
// kept to one core does not split its work among threads that only wait for each other.
int usable_cores() {
    // Pid 0 asks about the calling thread. The call can fail where the kernel's mask is larger
    // than the fixed-size cpu_set_t, hence the fallback.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0; // 0: the encoder decides
    return CPU_COUNT(&set);
}

// Copies the text into a string, so the result outlives the local buffer.
std::string av_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

// An extension counts only when both of its encoders are present: with everything but libx264 the
// result is ".webm, .mkv". open_encoder puts this list into its error message, where "none" keeps
// the sentence whole.
std::string video_extensions_available() {
    std::string out;
    for (const Container& c : CONTAINERS) {
        if (avcodec_find_encoder_by_name(c.video_encoder) &&
            avcodec_find_encoder_by_name(c.audio_encoder))
            out += (out.empty() ? "" : ", ") + std::string(c.extension);
    }
    return out.empty() ? "none" : out;
}

// Owns the FFmpeg objects of one file, except that the two streams belong to `format` and go with
// it. Every pointer starts null, so a constructor that throws halfway still leaves something the
// destructor can release.
struct VideoEncoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    bool header_written = false;

    // The free calls accept null. avformat_free_context does not close the output, so that is done
    // first; after a completed finish() `pb` is already null and is not closed again.
    ~VideoEncoding() {
        av_packet_free(&packet);
        av_frame_free(&picture);
        av_frame_free(&sound);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

namespace {

// Sends `frame` (null: the end) to `codec` and writes every packet it gives back.
void encode(VideoEncoding& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame,
            const std::string& path) {
    // Each call drains the encoder until it asks for more input, so the next send finds room. A
    // null frame starts the flush: the loop then collects the delayed packets until AVERROR_EOF,
    // and the codec takes no further frames.
    int r = avcodec_send_frame(codec, frame);
    if (r < 0) throw OutputError{output_failure(path, "cannot encode: " + av_error(r))};
    for (;;) {
        r = avcodec_receive_packet(codec, e.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        if (r < 0) throw OutputError{output_failure(path, "cannot encode: " + av_error(r))};
        // The encoder counts in its own time base, but the muxer may have chosen another for the
        // stream when the header was written. Picture 30 at 60 fps becomes 500 in a stream that
        // counts milliseconds.
        av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves e.packet blank, so one packet serves the whole
        // run. It also holds packets back to order the two streams by time, which lets pictures
        // and sound arrive in uneven turns.
        r = av_interleaved_write_frame(e.format, e.packet);
        if (r < 0) throw OutputError{output_failure(path, av_error(r))};
    }
}

// `setup` runs between allocation and avcodec_open2, because size, format and flags must be set
// before the encoder opens. The caller owns the returned context.
AVCodecContext* open_encoder(const char* name, const char* shown, const std::string& path,
                             const std::function<void(AVCodecContext*)>& setup,
                             AVDictionary** options) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (codec == nullptr) {
        av_dict_free(options);
        throw OutputError{output_failure(
            path, std::string("this FFmpeg has no ") + shown + " encoder (" + name +
                      "); extensions that work here: " + video_extensions_available())};
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx == nullptr) throw OutputError{output_failure(path, "out of memory")};
    setup(ctx);
    // FFmpeg leaves the options it did not recognise in the dictionary; they are freed here
    // without an error.
    const int r = avcodec_open2(ctx, codec, options);
    av_dict_free(options);
    if (r < 0) {
        avcodec_free_context(&ctx);
        throw OutputError{output_failure(path, std::string("cannot open the ") + shown +
                                                   " encoder: " + av_error(r))};
    }
    return ctx;
}

} // namespace

// The order is fixed: the encoders open first, the streams copy their parameters, and the header
// is written from the streams. A throw at any point destroys enc_ and file_, which are already
// built.
VideoWriter::VideoWriter(const std::string& path, const outputs::VideoSettings& settings)
    : file_(path), settings_(settings), enc_(std::make_unique<VideoEncoding>()) {
    const Container* c = container_for(path);
    if (c == nullptr)
        throw OutputError{output_failure(path, "not a video name: .mp4, .webm or .mkv")};
    av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not for the user
    VideoEncoding& e = *enc_;
    // The format is guessed from the final path, so the choice does not depend on how the
    // temporary name ends.
    const AVOutputFormat* muxer = av_guess_format(nullptr, path.c_str(), nullptr);
    int r =
        muxer ? avformat_alloc_output_context2(&e.format, muxer, nullptr, file_.temp_path().c_str())
              : AVERROR_MUXER_NOT_FOUND;
    if (r < 0 || e.format == nullptr)
        throw OutputError{output_failure(path, "cannot make the container: " + av_error(r))};
    // Such containers keep the codec's setup data in the file header instead of in the packets.
    // The encoders must know this before they open, so it is read here and applied in both setups.
    const bool global_header = (e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    AVDictionary* video_options = nullptr;
    const bool h264 = std::strcmp(c->video_encoder, "libx264") == 0;
    // The two crf values are on different scales, x264's and VP9's, and cannot be compared with
    // each other.
    if (h264) {
        av_dict_set(&video_options, "preset", "fast", 0);
        av_dict_set(&video_options, "crf", "18", 0);
    } else {
        av_dict_set(&video_options, "deadline", "realtime", 0);
        av_dict_set(&video_options, "cpu-used", "8", 0);
        av_dict_set(&video_options, "row-mt", "1", 0);
        av_dict_set(&video_options, "crf", "24", 0);
    }
    e.video = open_encoder(
        c->video_encoder, c->video_name, path,
        [&](AVCodecContext* v) {
            v->width = settings.width;
            v->height = settings.height;
            // One tick per picture, so a picture's pts is simply its number.
            v->time_base = AVRational{1, settings.fps};
            v->framerate = AVRational{settings.fps, 1};
            v->pix_fmt = AV_PIX_FMT_YUV420P;
            v->sample_aspect_ratio = AVRational{1, 1}; // square pixels: WxH is the shape shown
            // At most two seconds between key frames, 120 pictures at 60 fps, which bounds how far
            // a player must decode after a seek.
            v->gop_size = settings.fps * 2;
            v->thread_count = usable_cores();
            v->colorspace = AVCOL_SPC_BT709;
            v->color_primaries = AVCOL_PRI_BT709;
            v->color_trc = AVCOL_TRC_BT709;
            v->color_range = AVCOL_RANGE_MPEG;
            if (!h264) v->bit_rate = 0; // constant quality
            if (global_header) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        },
        &video_options);
    AVDictionary* audio_options = nullptr;
    if (h264) av_dict_set(&audio_options, "aac_coder", "fast", 0); // the default search is slow
    e.audio = open_encoder(
        c->audio_encoder, c->audio_name, path,
        [&](AVCodecContext* a) {
            const AVCodec* codec = a->codec;
            a->sample_rate = VIDEO_SAMPLE_RATE;
            av_channel_layout_default(&a->ch_layout, 1);
            // Starts from the encoder's first format and prefers 16-bit samples where offered,
            // which saves a conversion. encode_sound_frame writes only S16 or float, so an encoder
            // with neither would need a new branch there.
            a->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
            for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
                if (*f == AV_SAMPLE_FMT_S16) a->sample_fmt = AV_SAMPLE_FMT_S16;
            a->bit_rate = h264 ? 192000 : 128000;
            a->time_base = AVRational{1, VIDEO_SAMPLE_RATE};
            if (global_header) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        },
        &audio_options);
    // Known only once the encoder is open. Zero means that the codec sets no frame size, and 1024
    // then serves as the chunk size.
    sound_frame_ = e.audio->frame_size > 0 ? static_cast<std::size_t>(e.audio->frame_size) : 1024;

    e.video_stream = avformat_new_stream(e.format, nullptr);
    e.audio_stream = avformat_new_stream(e.format, nullptr);
    if (!e.video_stream || !e.audio_stream ||
        avcodec_parameters_from_context(e.video_stream->codecpar, e.video) < 0 ||
        avcodec_parameters_from_context(e.audio_stream->codecpar, e.audio) < 0)
        throw OutputError{output_failure(path, "cannot make the streams")};
    // A request only: avformat_write_header may replace the streams' time bases, which is why
    // encode() rescales each packet.
    e.video_stream->time_base = e.video->time_base;
    e.video_stream->sample_aspect_ratio = e.video->sample_aspect_ratio;
    e.video_stream->avg_frame_rate = e.video->framerate;
    e.audio_stream->time_base = e.audio->time_base;

    r = avio_open(&e.format->pb, file_.temp_path().c_str(), AVIO_FLAG_WRITE);
    if (r < 0) throw OutputError{output_failure(path, av_error(r))};
    r = avformat_write_header(e.format, nullptr);
    if (r < 0) throw OutputError{output_failure(path, av_error(r))};
    e.header_written = true;

    e.packet = av_packet_alloc();
    e.picture = av_frame_alloc();
    e.sound = av_frame_alloc();
    if (!e.packet || !e.picture || !e.sound)
        throw OutputError{output_failure(path, "out of memory")};
    // av_frame_get_buffer sizes the buffers from these fields, so they come first. nb_samples also
    // sets the most that encode_sound_frame may copy.
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = settings.width;
    e.picture->height = settings.height;
    e.picture->colorspace = AVCOL_SPC_BT709;
    e.picture->color_range = AVCOL_RANGE_MPEG;
    e.sound->format = e.audio->sample_fmt;
    e.sound->sample_rate = VIDEO_SAMPLE_RATE;
    e.sound->nb_samples = static_cast<int>(sound_frame_);
    av_channel_layout_copy(&e.sound->ch_layout, &e.audio->ch_layout);
    if (av_frame_get_buffer(e.picture, 0) < 0 || av_frame_get_buffer(e.sound, 0) < 0)
        throw OutputError{output_failure(path, "out of memory")};

    outputs::fit_canvas(canvas_, settings.width, settings.height, YUV_BLACK);
    sound_.reserve(sound_frame_ * 4);
}

// Defined here, where VideoEncoding is complete, as unique_ptr needs. Members go in reverse order,
// so enc_ closes the output before file_ is destroyed.
VideoWriter::~VideoWriter() = default; // the PendingFile removes an unfinished file

void VideoWriter::retrace_begins(std::uint32_t frame, const platform::VideoState& video) {
    if (finished_) return;
    // Frame N is on screen from (N - 1) / 70 s to N / 70 s: it gives the video's frames whose
    // times fall in that span.
    bool drawn = false;
    // This is next_frame_ / fps < frame / 70 without division, so no rounding error builds up. At
    // 60 fps frame 1 gives picture 0 (0 < 60) and frame 7 gives none (6 * 70 is not below 7 * 60);
    // at 140 fps each frame gives two.
    while (next_frame_ * 70 < static_cast<std::int64_t>(frame) * settings_.fps) {
        // Drawn at most once per frame, and not at all when no picture falls in it; repeated
        // pictures reuse the canvas.
        if (!drawn) {
            std::uint32_t colours[256];
            for (int i = 0; i < 256; ++i) colours[i] = yuv_of(&video.dac[i * 3]);
            outputs::draw_canvas(canvas_, video, colours);
        }
        drawn = true;
        encode_picture(next_frame_++);
    }
}

void VideoWriter::encode_picture(std::int64_t pts) {
    VideoEncoding& e = *enc_;
    // The encoder may still hold the previous picture's buffers. This gives the frame buffers of
    // its own in that case, so the plane pointers must be read after it.
    if (av_frame_make_writable(e.picture) < 0)
        throw OutputError{output_failure(file_.final_path(), "out of memory")};
    const int w = settings_.width;
    const std::uint32_t* p = canvas_.pixels.data();
    for (int y = 0; y < settings_.height; ++y) {
        // linesize can exceed the width because rows are padded, so each row's start is computed
        // from it.
        std::uint8_t* luma = e.picture->data[0] + y * e.picture->linesize[0];
        const std::uint32_t* row = p + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) luma[x] = static_cast<std::uint8_t>(row[x] >> 16);
    }
    // One chroma sample per 2x2 block, from canvas rows 2y and 2y + 1. The halved bounds assume an
    // even width and height.
    for (int y = 0; y < settings_.height / 2; ++y) {
        std::uint8_t* u = e.picture->data[1] + y * e.picture->linesize[1];
        std::uint8_t* v = e.picture->data[2] + y * e.picture->linesize[2];
        const std::uint32_t* a = p + static_cast<std::ptrdiff_t>(2 * y) * w;
        const std::uint32_t* b = a + w;
        for (int x = 0; x < w / 2; ++x) {
            const std::uint32_t q[4] = {a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]};
            const std::uint32_t su = ((q[0] >> 8) & 0xFF) + ((q[1] >> 8) & 0xFF) +
                                     ((q[2] >> 8) & 0xFF) + ((q[3] >> 8) & 0xFF);
            const std::uint32_t sv = (q[0] & 0xFF) + (q[1] & 0xFF) + (q[2] & 0xFF) + (q[3] & 0xFF);
            // Adding 2 rounds to nearest: 128, 128, 128 and 131 sum to 515, and 517 / 4 gives 129
            // where plain division would give 128.
            u[x] = static_cast<std::uint8_t>((su + 2) / 4);
            v[x] = static_cast<std::uint8_t>((sv + 2) / 4);
        }
    }
    e.picture->pts = pts;
    encode(e, e.video, e.video_stream, e.picture, file_.final_path());
}

// Calls may bring any number of samples; whole codec frames go out and the rest waits. With frames
// of 1024, two calls of 700 encode nothing, then 1024, and leave 376. The used part is erased
// once, after the loop, so the remainder moves only once.
void VideoWriter::write_samples(const std::int16_t* samples, std::size_t count) {
    if (finished_) return;
    sound_.insert(sound_.end(), samples, samples + count);
    std::size_t used = 0;
    for (; sound_.size() - used >= sound_frame_; used += sound_frame_)
        encode_sound_frame(sound_.data() + used, sound_frame_);
    sound_.erase(sound_.begin(), sound_.begin() + static_cast<std::ptrdiff_t>(used));
}

// `count` must not exceed sound_frame_, the size the buffer was made for. Only the last frame from
// finish() may be shorter.
void VideoWriter::encode_sound_frame(const std::int16_t* samples, std::size_t count) {
    VideoEncoding& e = *enc_;
    if (av_frame_make_writable(e.sound) < 0)
        throw OutputError{output_failure(file_.final_path(), "out of memory")};
    e.sound->nb_samples = static_cast<int>(count);
    // One channel: the planar and the packed layouts are the same.
    if (e.audio->sample_fmt == AV_SAMPLE_FMT_S16) {
        std::memcpy(e.sound->data[0], samples, count * sizeof(std::int16_t));
    } else {
        auto* out = reinterpret_cast<float*>(e.sound->data[0]);
        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        for (std::size_t i = 0; i < count; ++i) out[i] = samples[i] / 32768.0f;
    }
    // The audio time base is one sample, so the pts is the number of samples sent before this
    // frame.
    e.sound->pts = sound_pts_;
    sound_pts_ += static_cast<std::int64_t>(count);
    encode(e, e.audio, e.audio_stream, e.sound, file_.final_path());
}

void VideoWriter::finish() {
    if (finished_) return;
    // Set before any work, so that a second call returns at once even if this one throws. Late
    // pictures and samples are ignored from here on.
    finished_ = true;
    VideoEncoding& e = *enc_;
    if (!sound_.empty()) {
        // The last, short frame: padded with silence where the codec takes whole frames only.
        const bool whole_only = !(e.audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
        // write_samples leaves less than one frame, so the resize can only grow: 376 samples get
        // 648 zeros for a frame of 1024.
        const std::size_t n = sound_.size();
        if (whole_only) sound_.resize(sound_frame_, 0);
        encode_sound_frame(sound_.data(), whole_only ? sound_frame_ : n);
        sound_.clear();
    }
    // Both encoders are flushed before the trailer, since no packet may follow it.
    encode(e, e.video, e.video_stream, nullptr, file_.final_path());
    encode(e, e.audio, e.audio_stream, nullptr, file_.final_path());
    int r = av_write_trailer(e.format);
    if (r < 0) throw OutputError{output_failure(file_.final_path(), av_error(r))};
    // Closing writes out buffered data, so a full disk may show only here. The commit comes last,
    // so any earlier failure leaves the final name untouched.
    r = avio_closep(&e.format->pb);
    if (r < 0) throw OutputError{output_failure(file_.final_path(), av_error(r))};
    file_.commit();
}

} // namespace md::video
