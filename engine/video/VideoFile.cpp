/*
 * Reads a video through FFmpeg: packets from the demuxer go to the decoder, and its frames are
 * converted to RGBA. open() makes one full pass to count the frames, then rewinds. frameRgba()
 * looks among the kept pictures first, then decodes forwards to the wanted frame, restarting from
 * the beginning when that frame lies behind the decoder. The decoder and its kept pictures are
 * shared between callers, so access after open() goes through the mutex.
 */
#include "video/VideoFile.h"

#include <algorithm>
#include <deque>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace shadeon {

namespace {

std::string avText(int rc) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    return text;
}

// FFmpeg's own messages would go to standard error; our errors carry the reason instead.
void quietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

// One pass over the file: the demuxer, the decoder and the colour converter. A new pass starts
// over from the first frame.
struct VideoFile::Decoder {
    struct Kept {
        int index;
        std::vector<std::uint8_t> rgba;
    };

    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    int stream = -1;
    bool flushed = false;  // the end of the file was sent to the decoder
    int next = 0;          // index of the next frame the decoder gives
    // Not reset by start(), so frames decoded again after a rewind count again; open() zeroes it
    // after its counting pass.
    std::uint64_t decoded = 0;
    std::deque<Kept> kept;

    explicit Decoder(std::string p) : path(std::move(p)) {}
    ~Decoder() { close(); }

    // Also runs on a decoder that was never started or only partly opened: these FFmpeg calls
    // accept null and, except for sws_freeContext, reset the pointer themselves.
    void close() {
        sws_freeContext(sws);
        sws = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
    }

    [[noreturn]] void fail(const std::string& what) const { throw VideoFileError(path + ": " + what); }

    // Serves as both first opening and rewind: everything is freed and opened anew, so decoding
    // begins at frame 0 without relying on the file being seekable.
    void start() {
        close();
        flushed = false;
        next = 0;
        kept.clear();
        if (const int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr); rc < 0)
            fail("cannot open as a video (" + avText(rc) + ")");
        if (const int rc = avformat_find_stream_info(format, nullptr); rc < 0) fail("no stream information (" + avText(rc) + ")");
        const AVCodec* decoderCodec = nullptr;
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoderCodec, 0);
        if (stream < 0 || !decoderCodec) fail("no video stream that can be decoded");
        codec = avcodec_alloc_context3(decoderCodec);
        if (!codec) fail("out of memory");
        if (avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) fail("bad stream parameters");
        codec->thread_count = 1;  // the same pictures every run
        if (const int rc = avcodec_open2(codec, decoderCodec, nullptr); rc < 0) fail("cannot open the decoder (" + avText(rc) + ")");
        // keep() sizes its buffers from these values. At the limit, 8192 x 8192 at 4 bytes a
        // pixel, one picture takes 256 MiB.
        if (codec->width <= 0 || codec->height <= 0 || codec->width > 8192 || codec->height > 8192)
            fail("unusable picture size " + std::to_string(codec->width) + "x" + std::to_string(codec->height));
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) fail("out of memory");
    }

    // Takes the average rate when it is a usable fraction, otherwise r_frame_rate; 30000/1001
    // gives about 29.97. A result of 0 makes open() refuse the file.
    double frameRate() const {
        const AVStream* s = format->streams[stream];
        for (AVRational r : {s->avg_frame_rate, s->r_frame_rate})
            if (r.num > 0 && r.den > 0) return av_q2d(r);
        return 0;
    }

    // Decodes the next frame into `frame`; false at the end of the file.
    bool decodeNext() {
        for (;;) {
            // The decoder is asked before it is fed, since one packet may yield several frames or
            // none yet; EAGAIN means it wants more input.
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0) {
                ++next;
                ++decoded;
                return true;
            }
            if (got == AVERROR_EOF) return false;
            if (got != AVERROR(EAGAIN)) return false;  // a broken stream ends here
            if (flushed) return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                // A null packet starts draining, so frames the decoder still holds back for
                // reordering come out before AVERROR_EOF.
                avcodec_send_packet(codec, nullptr);
                flushed = true;
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);  // a bad packet is skipped
            av_packet_unref(packet);
        }
    }

    void keep(int index) {
        const int w = codec->width, h = codec->height;
        sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
        if (!sws) return;
        Kept k{index, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
        std::uint8_t* dst[4] = {k.rgba.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding, so a row of 640 pixels takes 2560 bytes.
        int dstStride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        kept.push_back(std::move(k));
        while (kept.size() > static_cast<std::size_t>(kKeptFrames)) kept.pop_front();
    }
};

std::unique_ptr<VideoFile> VideoFile::open(const std::string& path) {
    quietLibraryLog();
    auto decoder = std::make_unique<Decoder>(path);
    decoder->start();
    VideoInfo info;
    info.width = decoder->codec->width;
    info.height = decoder->codec->height;
    info.frameRate = decoder->frameRate();
    if (!(info.frameRate > 0)) decoder->fail("no frame rate");
    // Count the frames by decoding them: containers do not always say, and a file whose frames
    // do not decode is refused now rather than in the middle of a scene.
    while (decoder->decodeNext()) ++info.frameCount;
    if (info.frameCount == 0) decoder->fail("no frame decodes");
    // The counting pass left the decoder at the end of the file; opening it again lets the first
    // request decode from frame 0.
    decoder->start();
    decoder->decoded = 0;
    return std::unique_ptr<VideoFile>(new VideoFile(path, std::move(decoder), info));
}

VideoFile::VideoFile(std::string path, std::unique_ptr<Decoder> decoder, VideoInfo info)
    : path_(std::move(path)), info_(info), decoder_(std::move(decoder)) {}

// Defined here because unique_ptr needs the complete Decoder type to delete it, and the header
// only declares it.
VideoFile::~VideoFile() = default;

bool VideoFile::frameRgba(int index, std::vector<std::uint8_t>& rgba) {
    if (index < 0 || index >= info_.frameCount) return false;
    std::lock_guard lock(mutex_);
    Decoder& d = *decoder_;
    auto found = [&]() -> const Decoder::Kept* {
        for (const Decoder::Kept& k : d.kept)
            if (k.index == index) return &k;
        return nullptr;
    };
    if (const Decoder::Kept* k = found()) {
        rgba = k->rgba;
        return true;
    }
    try {
        if (index < d.next) d.start();  // behind the decoder: start over
    } catch (const VideoFileError&) {
        return false;
    }
    while (d.next <= index) {
        if (!d.decodeNext()) return false;
        // next is already one past the decoded frame, hence the - 1. Only the last four frames up
        // to the target are converted: on the way from 0 to 10, those are 7 to 10.
        if (index - (d.next - 1) < kKeptFrames) d.keep(d.next - 1);
    }
    const Decoder::Kept* k = found();
    // keep() stores nothing when no converter can be made for the frame.
    if (!k) return false;
    rgba = k->rgba;
    return true;
}

std::uint64_t VideoFile::framesDecoded() const {
    std::lock_guard lock(mutex_);
    return decoder_->decoded;
}

}  // namespace shadeon
