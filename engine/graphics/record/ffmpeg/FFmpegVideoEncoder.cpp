// The video encoder on FFmpeg's libraries: RGBA frames are converted to YUV 4:2:0 by libswscale,
// encoded by libx264 (H.264) when libavcodec has it and by its own MPEG-4 Part 2 encoder
// otherwise, and muxed into MP4 by libavformat. Every libav* call of the engine is in this file,
// which is built as a module of its own (libvarnel_video.so) and loaded by the engine on the first
// recording: FFmpeg's libraries and everything they pull in stay out of a game that never records.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/graphics/record/ScreenRecorder.hpp"

namespace varnel {
namespace {

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

class FFmpegVideoEncoder final : public IVideoEncoder {
 public:
  explicit FFmpegVideoEncoder(bool h264) : h264_(h264) {}
  ~FFmpegVideoEncoder() override {
    std::string ignored;
    close(ignored);
  }

  bool open(const std::string& path, const VideoFormat& format, std::string& error) override {
    format_ = format;
    // The encoder's statistics are not for the player's console; what goes wrong is logged by us.
    av_log_set_level(AV_LOG_ERROR);
    // YUV 4:2:0 needs even sizes; an odd last row or column is left out.
    const int width = format.width & ~1, height = format.height & ~1;
    if (width <= 0 || height <= 0 || format.fps <= 0) {
      error = "録画できない画面サイズです。";
      return false;
    }
    const AVCodec* codec = h264_ ? avcodec_find_encoder_by_name("libx264") : nullptr;
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
      error = "動画エンコーダ (H.264, MPEG-4) が見つかりません。";
      return false;
    }
    int rc = avformat_alloc_output_context2(&container_, nullptr, "mp4", path.c_str());
    if (rc < 0 || !container_) return fail(error, "MP4 の出力を用意できません。", rc);
    stream_ = avformat_new_stream(container_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    if (!stream_ || !codec_) return fail(error, "メモリが足りません。", AVERROR(ENOMEM));

    codec_->width = width;
    codec_->height = height;
    codec_->time_base = AVRational{1, format.fps};
    codec_->framerate = AVRational{format.fps, 1};
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->gop_size = format.fps * 2;
    if (codec->id == AV_CODEC_ID_H264) {
      // The cheapest preset, to leave the game its share of a small machine; the game's flat
      // pixel art still comes out crisp at this quality. No frame delay: a stop finishes at once.
      av_opt_set(codec_->priv_data, "preset", "ultrafast", 0);
      av_opt_set(codec_->priv_data, "tune", "zerolatency", 0);
      av_opt_set(codec_->priv_data, "crf", "18", 0);
      codec_->thread_count = 2;
    } else {
      codec_->bit_rate = int64_t(width) * height * format.fps / 4;
      codec_->max_b_frames = 0;
    }
    if (container_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0)
      return fail(error, std::string("エンコーダ ") + codec->name + " を開けません。", rc);
    if ((rc = avcodec_parameters_from_context(stream_->codecpar, codec_)) < 0)
      return fail(error, "ストリームを設定できません。", rc);
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;

    if ((rc = avio_open(&container_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return fail(error, "ファイル \"" + path + "\" に書き込めません。", rc);
    if ((rc = avformat_write_header(container_, nullptr)) < 0)
      return fail(error, "MP4 のヘッダーを書き込めません。", rc);
    headerWritten_ = true;

    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return fail(error, "メモリが足りません。", AVERROR(ENOMEM));
    frame_->format = codec_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return fail(error, "メモリが足りません。", rc);
    scaler_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
    if (!scaler_) return fail(error, "色空間の変換を用意できません。", AVERROR(EINVAL));
    codecName_ = codec->name;
    return true;
  }

  bool write(const uint8_t* rgba, std::string& error) override {
    if (!scaler_) {
      error = "ファイルが開かれていません。";
      return false;
    }
    int rc = av_frame_make_writable(frame_);
    if (rc < 0) return fail(error, "フレームを用意できません。", rc);
    // Rows bottom first are read from the last one upward with a negative stride.
    const int stride = format_.width * 4;
    const uint8_t* top = format_.bottomUp ? rgba + std::size_t(format_.height - 1) * stride : rgba;
    const uint8_t* planes[1] = {top};
    const int strides[1] = {format_.bottomUp ? -stride : stride};
    sws_scale(scaler_, planes, strides, 0, frame_->height, frame_->data, frame_->linesize);
    frame_->pts = nextPts_++;
    if ((rc = avcodec_send_frame(codec_, frame_)) < 0) return fail(error, "フレームを送れません。", rc);
    return drain(error);
  }

  bool close(std::string& error) override {
    bool ok = true;
    if (headerWritten_) {
      // Flush what the encoder still holds, then the index that makes the file playable.
      if (avcodec_send_frame(codec_, nullptr) >= 0) ok = drain(error);
      const int rc = av_write_trailer(container_);
      if (rc < 0) ok = fail(error, "MP4 を書き終えられません。", rc);
      headerWritten_ = false;
    }
    if (container_ && container_->pb) avio_closep(&container_->pb);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_free_context(container_);
    container_ = nullptr;
    stream_ = nullptr;
    return ok;
  }

  std::string codecName() const override { return codecName_; }

 private:
  // Writes every packet the encoder has ready.
  bool drain(std::string& error) {
    for (;;) {
      int rc = avcodec_receive_packet(codec_, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return fail(error, "エンコードに失敗しました。", rc);
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      rc = av_interleaved_write_frame(container_, packet_);
      if (rc < 0) return fail(error, "ファイルに書き込めません。", rc);
    }
  }

  static bool fail(std::string& error, const std::string& what, int code) {
    error = what + " (" + avError(code) + ")";
    return false;
  }

  VideoFormat format_;
  AVFormatContext* container_ = nullptr;
  AVStream* stream_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int64_t nextPts_ = 0;
  bool h264_ = true;
  bool headerWritten_ = false;
  std::string codecName_;
};

}  // namespace

}  // namespace varnel

// The module's one entry point (see VideoEncoderModule.cpp): H.264 when asked and available,
// MPEG-4 Part 2 otherwise. The caller owns the encoder.
extern "C" __attribute__((visibility("default"))) varnel::IVideoEncoder* varnel_create_video_encoder(int h264) {
  return new varnel::FFmpegVideoEncoder(h264 != 0);
}
