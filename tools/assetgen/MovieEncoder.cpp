// Encoding the movie's frames with FFmpeg's libraries: MPEG-4 Part 2 in Matroska.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace assetgen {

namespace {

// FFmpeg reports failure as a negative code. It becomes an exception naming the step and FFmpeg's
// own reason; zero and positive results pass.
void check(int rc, const char* what) {
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        throw std::runtime_error(std::string("movie: ") + what + ": " + text);
    }
}

// Owns the FFmpeg objects so that an exception at any step still releases them. The pointers start
// null, and the free calls accept null, so a half-built encoder can be destroyed. The stream
// belongs to the format context and is not freed separately.
struct Encoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    AVStream* stream = nullptr;

    ~Encoder() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // The file must be closed while the context that holds its handle still exists.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends one frame, or null to flush, then writes out every packet the encoder has ready.
    // EAGAIN means it needs another frame first, and EOF means the flush is complete; both end the
    // loop normally. The packet can be reused because av_interleaved_write_frame takes over its
    // contents and leaves it blank.
    void drain(AVFrame* input) {
        check(avcodec_send_frame(codec, input), "send frame");
        for (;;) {
            const int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            check(rc, "receive packet");
            // The codec counts in frames but the muxer may have chosen another unit. With a stream
            // time base of 1/1000, frame 12 at 24 fps becomes 500.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write packet");
        }
    }
};

}  // namespace

void encodeMovie(const std::vector<Image>& frames, int fps, const std::string& path) {
    if (frames.empty()) throw std::runtime_error("movie: no frames");
    // The first frame sets the size for the whole movie, and the later ones must match it because
    // their pixels are read with these bounds.
    const int w = frames[0].width(), h = frames[0].height();
    Encoder e;
    check(avformat_alloc_output_context2(&e.format, nullptr, "matroska", path.c_str()), "output format");
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!mpeg4) throw std::runtime_error("movie: no MPEG-4 encoder");
    e.stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(mpeg4);
    e.codec->width = w;
    e.codec->height = h;
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets the frame index serve directly as the timestamp below.
    e.codec->time_base = AVRational{1, fps};
    e.codec->framerate = AVRational{fps, 1};
    e.codec->gop_size = 12;
    e.codec->max_b_frames = 0;
    e.codec->thread_count = 1;
    // QSCALE selects a constant quantiser instead of a target bit rate; global_quality carries it
    // in lambda units, here for quantiser 4.
    e.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    e.codec->global_quality = FF_QP2LAMBDA * 4;
    // Some containers keep the codec headers once in the file header instead of in the packets.
    // The flag must be set before the encoder is opened, so that the headers exist when the
    // parameters are copied to the stream.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(e.codec, mpeg4, nullptr), "open encoder");
    check(avcodec_parameters_from_context(e.stream->codecpar, e.codec), "stream parameters");
    // Only a request: avformat_write_header may replace it, which is why drain reads the stream's
    // value for each packet.
    e.stream->time_base = e.codec->time_base;
    e.stream->avg_frame_rate = AVRational{fps, 1};
    check(avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE), "open the output file");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "fflags", "+bitexact", 0);
    check(avformat_write_header(e.format, &options), "write header");
    av_dict_free(&options);

    e.frame = av_frame_alloc();
    e.frame->format = e.codec->pix_fmt;
    e.frame->width = w;
    e.frame->height = h;
    check(av_frame_get_buffer(e.frame, 0), "frame buffer");
    e.packet = av_packet_alloc();
    e.sws = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND,
                           nullptr, nullptr, nullptr);
    if (!e.sws) throw std::runtime_error("movie: no colour converter");

    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Packs the pixels as three bytes each without row padding, matching the stride of
                // w * 3 given to the converter. Alpha is dropped, not blended against a
                // background.
                const Rgba& p = frames[i].at(x, y);
                std::uint8_t* d = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                d[0] = static_cast<std::uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
                d[1] = static_cast<std::uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
                d[2] = static_cast<std::uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
            }
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame a buffer of its own before the converter overwrites it.
        check(av_frame_make_writable(e.frame), "frame writable");
        const std::uint8_t* src[1] = {rgb.data()};
        const int stride[1] = {w * 3};
        sws_scale(e.sws, src, stride, 0, h, e.frame->data, e.frame->linesize);
        e.frame->pts = static_cast<std::int64_t>(i);
        e.drain(e.frame);
    }
    // Packets still held in the encoder must come out before the trailer, which finishes the file.
    e.drain(nullptr);
    check(av_write_trailer(e.format), "write trailer");
}

}  // namespace assetgen
