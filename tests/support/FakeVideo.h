#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/services/Ticker.h"
#include "platform/services/Video.h"

// How the fake plays one link.
struct FakeVideoScript {
    int64_t durationMs = 60000;
    double openDelay = 0;     // seconds until the video has loaded (0: on the next frame)
    double bufferDelay = 0;   // seconds without progress after each play start and each seek
    bool failOpen = false;    // the load fails instead, with `error`
    int64_t failAtMs = -1;    // playing reaches this position and fails there, with `error` (-1: never)
    std::string error = "could not open the video";
    double frameRate = 0;     // 0: unknown, like a backend that does not say
};

class FakeStreamingPlayer;

// Scripts per link and the players that follow virtual time, shared by a fake service and
// the players it makes.
struct FakeVideoWorld {
    FakeVideoScript defaults;
    std::map<std::string, FakeVideoScript> scripts;
    std::vector<FakeStreamingPlayer*> players;   // alive, in creation order

    FakeVideoScript& Script(const std::string& link);   // made from the defaults on first use
    FakeVideoScript ScriptFor(const std::string& link, const std::string& address) const;
};

// A streaming player on virtual time: while it plays, each frame moves the position by
// deltaTime x 1000 x rate; it stops at the duration with one EndOfMedia event. Every call is
// recorded.
class FakeStreamingPlayer final : public StreamingVideoPlayer, public Ticker {
public:
    explicit FakeStreamingPlayer(std::shared_ptr<FakeVideoWorld> world = std::make_shared<FakeVideoWorld>());
    ~FakeStreamingPlayer() override;
    FakeStreamingPlayer(const FakeStreamingPlayer&) = delete;
    FakeStreamingPlayer& operator=(const FakeStreamingPlayer&) = delete;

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
    void FastSeekMs(int64_t positionMs) override;
    int64_t PositionMs() const override;
    int64_t DurationMs() const override { return open_ && loaded_ ? script_.durationMs : 0; }
    void SetPlaybackRate(double rate) override;
    double PlaybackRate() const override { return rate_; }
    void SetVolume(double volume) override;
    double Volume() const override { return volume_; }
    void SetLooping(bool loop) override;
    bool Looping() const override { return looping_; }
    double FrameRate() const override { return open_ && loaded_ ? script_.frameRate : 0; }
    std::vector<VideoEvent> TakeEvents() override;
    QWidget* View() override;

    void OnFrame(const FrameTime& now) override;

    FakeVideoWorld& World() { return *world_; }
    bool Loaded() const { return open_ && loaded_; }
    bool Buffering() const { return open_ && loaded_ && playing_ && !ended_ && bufferLeft_ > 0; }
    bool WantsPlay() const { return playing_; }   // Play asked and not paused, closed or ended since

    // What the code under test asked for.
    std::vector<std::string> calls;    // "Open <link>", "Play", "Pause", "Close", "Seek <ms>", ...
    std::vector<std::string> opens;
    std::vector<int64_t> seeks;        // as asked, before clamping
    std::vector<int64_t> fastSeeks;
    std::vector<double> rates;
    std::vector<double> volumes;

private:
    void Load();
    void Fail(const std::string& message);
    void MoveTo(int64_t positionMs);
    void Record(std::string call) { calls.push_back(std::move(call)); }

    std::shared_ptr<FakeVideoWorld> world_;
    FakeVideoScript script_;
    std::string link_;
    bool open_ = false;
    bool loaded_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool looping_ = false;
    double openElapsed_ = 0;
    double bufferLeft_ = 0;
    double positionMs_ = 0;
    std::optional<int64_t> pendingSeek_;
    double rate_ = 1.0;
    double volume_ = 1.0;
    std::string error_;
    std::vector<VideoEvent> events_;
    QPointer<QWidget> view_;
};

// The fake video service: players that follow virtual time (tick the service, it ticks every
// live player it made) and a recorded full-screen player that shows for the script's duration.
class FakeVideoService final : public VideoService, public Ticker {
public:
    FakeVideoService() : world_(std::make_shared<FakeVideoWorld>()) {}

    std::unique_ptr<StreamingVideoPlayer> CreateStreamingPlayer() override;
    void PlayFullScreen(const std::string& link) override;
    bool FullScreenShowing() const override { return fullScreenLeft_ > 0; }
    void OnFrame(const FrameTime& now) override;

    FakeVideoScript& Script(const std::string& link) { return world_->Script(link); }
    FakeVideoScript& Defaults() { return world_->defaults; }
    const std::vector<FakeStreamingPlayer*>& Players() const { return world_->players; }
    FakeStreamingPlayer* LastPlayer() const { return world_->players.empty() ? nullptr : world_->players.back(); }
    void CloseFullScreen() { fullScreenLeft_ = 0; }

    std::vector<std::string> fullScreenRequests;   // every request, refused ones included

private:
    std::shared_ptr<FakeVideoWorld> world_;
    double fullScreenLeft_ = 0;
};
