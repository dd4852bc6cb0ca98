#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>

#include "platform/services/Video.h"

class QAudioOutput;
class QVideoWidget;
class QWidget;

// The streaming player on Qt Multimedia (GStreamer backend): QMediaPlayer, an audio output when
// the machine has an audio device, and a QVideoWidget as its view. Media signals only update
// the polled state and the event queue.
class QtStreamingVideoPlayer final : public StreamingVideoPlayer {
public:
    QtStreamingVideoPlayer();
    ~QtStreamingVideoPlayer() override;
    QtStreamingVideoPlayer(const QtStreamingVideoPlayer&) = delete;
    QtStreamingVideoPlayer& operator=(const QtStreamingVideoPlayer&) = delete;

    void Open(const std::string& link) override;
    bool HasVideoOpen() const override { return open_; }
    std::string Link() const override { return link_; }
    void CloseVideo() override;
    void Play() override;
    void Pause() override;
    bool IsPlaying() const override;
    bool IsEnded() const override { return open_ && ended_; }
    std::string Error() const override { return error_; }
    void SeekMs(int64_t positionMs) override;
    void FastSeekMs(int64_t positionMs) override { SeekMs(positionMs); }
    int64_t PositionMs() const override;
    int64_t DurationMs() const override;
    void SetPlaybackRate(double rate) override;
    double PlaybackRate() const override { return rate_; }
    void SetVolume(double volume) override;
    double Volume() const override { return volume_; }
    void SetLooping(bool loop) override;
    bool Looping() const override { return looping_; }
    double FrameRate() const override;
    std::vector<VideoEvent> TakeEvents() override;
    QWidget* View() override;

    bool HasAudioOutput() const { return audio_ != nullptr; }
    QMediaPlayer& Media() { return *player_; }

private:
    void OnStatus(QMediaPlayer::MediaStatus status);
    void OnLoaded();
    void Settle();   // applies the rate and a pending seek once the source is seekable
    void Fail(const std::string& message);

    QObject context_;   // owns the signal connections
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
    QPointer<QVideoWidget> view_;

    std::string link_;
    bool open_ = false;
    bool loaded_ = false;
    bool settled_ = false;
    bool ended_ = false;
    bool looping_ = false;
    std::optional<int64_t> pendingSeek_;
    double rate_ = 1.0;
    double volume_ = 1.0;
    std::string error_;
    std::vector<VideoEvent> events_;
};

// The real video service. The full-screen player is a frameless window over the app's window
// that closes itself at the end of the video, on an error, on a click or on Escape.
class QtVideoService final : public VideoService {
public:
    QtVideoService() = default;
    ~QtVideoService() override;

    std::unique_ptr<StreamingVideoPlayer> CreateStreamingPlayer() override;
    void PlayFullScreen(const std::string& link) override;
    bool FullScreenShowing() const override;
    QWidget* FullScreenWindow() const { return fullScreen_; }

private:
    QPointer<QWidget> fullScreen_;
};
