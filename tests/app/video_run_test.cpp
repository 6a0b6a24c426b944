// A five-second headless show encoded by the program (through its video room) as .mp4 and .webm
// and decoded back with FFmpeg's libraries: the codecs, the size and rate, one picture per frame,
// a frame of the menu equal (by PSNR, in the video's 4:2:0 format) to the PNG of that frame scaled
// as the window scales it, and the first note heard at the frame whose trace writes its key-on,
// within one frame. Also the refusals: a name that is no video, a size that is no size, a folder
// that is not there.
#include "app/options.h"
#include "outputs/picture_canvas.h"
#include "support/program_run.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>
#include <png.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace md::app {
namespace {

namespace fs = std::filesystem;

// Checks the encoder against the other files of the same run, so no reference video is stored. One
// run writes the video, a PNG of one frame and a trace. decode() reduces the video to a Decoded,
// while the PNG goes through read_png_frame(), the canvas functions and as_yuv420() to become the
// picture that psnr() compares with it. first_key_on_frame() gives the frame at which sound is
// due. Frames count from 1 in the trace and the PNG names, but video time starts at 0.
constexpr int FRAMES = 350;     // five seconds
constexpr int MENU_FRAME = 200; // the menu picture faded in, the banner falling
constexpr int W = 640, H = 480;

// The PNG the run wrote for a frame, back into the adapter's state it was made from.
platform::VideoState read_png_frame(const std::string& path) {
    // Works because the PNG is read as palette indices, one byte a pixel, straight into v.screen.
    // libpng writes the whole image there, so the PNG must be no larger than that array.
    platform::VideoState v;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, v.screen.data(), 0, colours.data()));
    // The palette may hold fewer colours than the DAC, so the copy stops at the shorter of the
    // two; entries past it keep their initial values. Example: 252 >> 2 and 255 >> 2 both give 63,
    // the DAC's maximum.
    for (std::size_t i = 0; i < colours.size() && i < v.dac.size(); ++i)
        v.dac[i] = static_cast<std::uint8_t>(colours[i] >> 2); // 8-bit back to the DAC's 6
    return v;
}

// What decode() found. The defaults mean "not found": no codec, no frames, an empty picture and a
// first_sound of -1, which no real time can equal.
struct Decoded {
    AVCodecID video_codec = AV_CODEC_ID_NONE, audio_codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0, frames = 0;
    double fps = 0;
    std::vector<std::uint8_t> menu_yuv; // the picture of MENU_FRAME: Y, U, V planes, 4:2:0
    double first_sound = -1;            // seconds
};

// Reads packets in file order, hands each to its stream's decoder and collects the frames at once.
// A file that cannot be opened records a failure and returns the defaults, so the caller's checks
// fail too.
Decoded decode(const std::string& path) {
    Decoded d;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return d;
    }
    avformat_find_stream_info(format, nullptr);
    // Slot 0 holds the video decoder and slot 1 the audio decoder, whatever the order of the
    // streams in the file.
    AVCodecContext* codecs[2] = {};
    int video = -1, audio = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(p->codec_id);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, p);
        avcodec_open2(ctx, codec, nullptr);
        // Expects one video and one audio stream: whatever is not video is taken as the audio.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            video = static_cast<int>(i), codecs[0] = ctx;
            d.video_codec = p->codec_id, d.width = p->width, d.height = p->height;
            d.fps = av_q2d(format->streams[i]->avg_frame_rate);
        } else {
            audio = static_cast<int>(i), codecs[1] = ctx, d.audio_codec = p->codec_id;
        }
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes every frame the decoder has ready. One packet may yield none or several, so the loop
    // runs until the decoder wants more input or is at its end.
    auto drain = [&](int stream) {
        AVCodecContext* ctx = codecs[stream == video ? 0 : 1];
        const AVRational tb = format->streams[stream]->time_base;
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (stream == video) {
                // The count is compared before it is raised: at 199 the frame in hand is the
                // 200th, which is MENU_FRAME counted from 1.
                if (d.frames++ == MENU_FRAME - 1) {
                    EXPECT_EQ(frame->format, AV_PIX_FMT_YUV420P);
                    EXPECT_EQ(frame->colorspace, AVCOL_SPC_BT709);
                    for (int plane = 0; plane < 3; ++plane) {
                        const int w = plane ? frame->width / 2 : frame->width;
                        const int h = plane ? frame->height / 2 : frame->height;
                        for (int y = 0; y < h; ++y) {
                            // Rows in a decoded frame may be padded, so linesize can exceed the
                            // width. Copying row by row drops the padding and leaves the planes
                            // packed as as_yuv420() packs them.
                            const std::uint8_t* row =
                                frame->data[plane] + y * frame->linesize[plane];
                            d.menu_yuv.insert(d.menu_yuv.end(), row, row + w);
                        }
                    }
                }
            } else if (d.first_sound < 0) {
                // Samples are read as floats from the first plane; in a planar format that is the
                // first channel alone.
                const auto* x = reinterpret_cast<const float*>(frame->data[0]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    if (std::fabs(x[i]) > 0.002) { // the first note may start softly
                        // The frame's timestamp counts in stream time base units, and the offset
                        // inside the frame is added. Example: timestamp 48000 at 1/48000 with i =
                        // 480 at 48000 Hz gives 1.01 seconds.
                        d.first_sound = frame->best_effort_timestamp * av_q2d(tb) +
                                        static_cast<double>(i) / frame->sample_rate;
                        break;
                    }
                }
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        const int s = packet->stream_index;
        if (s == video || s == audio) {
            avcodec_send_packet(codecs[s == video ? 0 : 1], packet);
            drain(s);
        }
        av_packet_unref(packet);
    }
    // A null packet tells a decoder that the input is over, and it then releases the frames it
    // held back for reordering or delay. Without this the frame count could fall short.
    for (int s : {video, audio}) {
        avcodec_send_packet(codecs[s == video ? 0 : 1], nullptr);
        drain(s);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codecs[0]);
    avcodec_free_context(&codecs[1]);
    avformat_close_input(&format);
    return d;
}

// The frame of the trace's first key-on write (an 0xB0..0xB8 write with bit 5 set).
int first_key_on_frame(const std::string& trace) {
    // A write belongs to the last "frame" line above it. Returns 0 for a key-on before any such
    // line and -1 if there is none; the caller rejects both.
    std::ifstream in(trace);
    int frame = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("frame ", 0) == 0) frame = std::stoi(line.substr(6));
        unsigned reg = 0, value = 0;
        // Example: "opl B0 32" counts, since 0x32 has bit 5 set; "opl B0 12" is a key-off and is
        // passed over.
        if (std::sscanf(line.c_str(), "opl %x %x", &reg, &value) == 2 && reg >= 0xB0 &&
            reg <= 0xB8 && (value & 0x20))
            return frame;
    }
    return -1;
}

// The expected picture in the video's own format (4:2:0, BT.709, limited range), converted by
// libswscale, independently of the program's own conversion.
std::vector<std::uint8_t> as_yuv420(const outputs::PictureCanvas& canvas) {
    SwsContext* sws =
        sws_getContext(canvas.w, canvas.h, AV_PIX_FMT_BGRA, canvas.w, canvas.h, AV_PIX_FMT_YUV420P,
                       SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The 1 marks the source as full range and the 0 the result as limited. Brightness 0 and 1 <<
    // 16, which is 1.0 in 16.16 fixed point, leave the picture otherwise unaltered.
    sws_setColorspaceDetails(sws, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    std::vector<std::uint8_t> yuv(static_cast<std::size_t>(canvas.w * canvas.h * 3 / 2));
    // For 640x480, Y takes 307200 bytes, U starts there, V starts at 384000 and the whole is
    // 460800. The halved strides need an even width.
    std::uint8_t* planes[3] = {yuv.data(), yuv.data() + canvas.w * canvas.h,
                               yuv.data() + canvas.w * canvas.h * 5 / 4};
    const int strides[3] = {canvas.w, canvas.w / 2, canvas.w / 2};
    const auto* rgb = reinterpret_cast<const std::uint8_t*>(canvas.pixels.data());
    const int rgb_stride = canvas.w * 4;
    sws_scale(sws, &rgb, &rgb_stride, 0, canvas.h, planes, strides);
    sws_freeContext(sws);
    return yuv;
}

// Peak signal-to-noise ratio in decibels over all bytes of the three planes. b must be at least as
// long as a. Equal pictures give 99, as a zero error would otherwise divide by zero.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double error = 0;
    for (std::size_t i = 0; i < a.size(); ++i) error += (double(a[i]) - b[i]) * (a[i] - b[i]);
    const double mse = error / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(VideoRun, AShortShowDecodesBackInSyncAndAsTheWindowDrawsIt) {
    const struct {
        const char* name;
        AVCodecID video, audio;
    } cases[] = {{"show.mp4", AV_CODEC_ID_H264, AV_CODEC_ID_AAC},
                 {"show.webm", AV_CODEC_ID_VP9, AV_CODEC_ID_OPUS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = test::temp_path(c.name);
        const std::string pngs = test::temp_path(std::string(c.name) + "-png");
        const std::string trace = test::temp_path(std::string(c.name) + "-trace.txt");
        // The paths stand in single quotes because the arguments form one command string. The PNG
        // range starts and ends at MENU_FRAME, so a single picture is written.
        const std::string args = "--headless --frames " + std::to_string(FRAMES) + " --video '" +
                                 video + "' --video-size " + std::to_string(W) + "x" +
                                 std::to_string(H) + " --png '" + pngs + "' --png-range " +
                                 std::to_string(MENU_FRAME) + "-" + std::to_string(MENU_FRAME) +
                                 " --trace '" + trace + "'";
        const test::ProgramRun run = test::run_program(MUSICDISK_PROGRAM, args);
        EXPECT_EQ(run.status, 3) << "the frame limit: " << run.err;
        const Decoded d = decode(video);
        EXPECT_EQ(d.video_codec, c.video);
        EXPECT_EQ(d.audio_codec, c.audio);
        EXPECT_EQ(d.width, W);
        EXPECT_EQ(d.height, H);
        EXPECT_NEAR(d.fps, 70.0, 0.01);
        EXPECT_EQ(d.frames, FRAMES);

        char png[32];
        std::snprintf(png, sizeof png, "/frame-%06d.png", MENU_FRAME);
        outputs::PictureCanvas expected;
        outputs::fit_canvas(expected, W, H);
        outputs::draw_canvas(expected, read_png_frame(pngs + png));
        const std::vector<std::uint8_t> want = as_yuv420(expected);
        // Must come before psnr(), which indexes both by the size of the first. It also stops a
        // video of fewer than 200 pictures, whose menu_yuv is empty.
        ASSERT_EQ(d.menu_yuv.size(), want.size());
        // Example: an error of 4 levels in every byte gives about 36.1 dB and passes; 5 levels
        // give about 34.2 and fail.
        EXPECT_GE(psnr(d.menu_yuv, want), 35.0);

        const int key_on = first_key_on_frame(trace);
        ASSERT_GT(key_on, 0);
        ASSERT_GE(d.first_sound, 0);
        // Frame 1 starts at time 0, hence the - 1. Example: a key-on in frame 71 is due at 70 / 70
        // = 1.0 second.
        EXPECT_NEAR(d.first_sound * 70, key_on - 1, 1.0) << "first note at " << d.first_sound;
        fs::remove(video);
        fs::remove_all(pngs);
        fs::remove(trace);
    }
}

TEST(VideoRun, NamesAndSizesThatAreNoVideoAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--headless", "--video", "show.avi"},
         "--video: 'show.avi' does not end in .mp4, .webm or .mkv"},
        {{"--headless", "--video-size", "1440"},
         "--video-size: '1440' is not WxH, even, from 320x240 to 7680x4320"},
        {{"--headless", "--video-fps", "71"}, "--video-fps: '71' is not 1..70"},
    };
    // Only the parser runs here, and its whole message must match. 71 is the first rate above the
    // limit.
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error);
}

// Status 1, not the 3 of a run that reaches its frame limit, shows that the run failed. Comparing
// the whole of stderr rules out any second line.
TEST(VideoRun, AnUnwritableFolderIsOneLineNamingTheFile) {
    const test::ProgramRun run = test::run_program(
        MUSICDISK_PROGRAM, "--headless --frames 2 --video /nonexistent-folder/show.mp4");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "musicdisk: /nonexistent-folder/show.mp4: No such file or directory\n");
}

} // namespace
} // namespace md::app
