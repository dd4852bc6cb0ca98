#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// What a player reports between two frames. The app drains these once a frame; nothing calls
// back into it from a media signal.
struct VideoEvent {
    enum class Kind { Opened, EndOfMedia, Error };
    Kind kind = Kind::Opened;
    std::string message;  // the error text for Error
};

// Only http(s) and local files are played. Returns the address to open, or "" when refused.
// A bare absolute path counts as a local file.
std::string PlayableAddress(const std::string& link);

// A player for a video address (http, https or a local file), polled by the page once a frame.
class StreamingVideoPlayer {
public:
    virtual ~StreamingVideoPlayer() = default;

    // Opens the address without playing it. A refused address logs, queues an Error event and
    // leaves no video open; so does a failure to load, once it is known.
    virtual void Open(const std::string& link) = 0;
    virtual bool HasVideoOpen() const = 0;
    virtual std::string Link() const = 0;   // the address last opened, "" after CloseVideo
    virtual void CloseVideo() = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Advancing right now: false while paused, loading, buffering or at the end.
    virtual bool IsPlaying() const = 0;
    virtual bool IsEnded() const = 0;      // reached the end and not played again since
    virtual std::string Error() const = 0; // the last failure of the open video, "" for none

    // Positions are clamped to 0..duration once the duration is known; a seek before the video
    // has loaded is applied when it has.
    virtual void SeekMs(int64_t positionMs) = 0;
    virtual void FastSeekMs(int64_t positionMs) = 0;  // may land on a nearby key frame
    virtual int64_t PositionMs() const = 0;
    virtual int64_t DurationMs() const = 0;   // 0 while unknown

    virtual void SetPlaybackRate(double rate) = 0;   // > 0; anything else is ignored
    virtual double PlaybackRate() const = 0;
    virtual void SetVolume(double volume) = 0;       // clamped to 0..1
    virtual double Volume() const = 0;
    virtual void SetLooping(bool loop) = 0;          // a looping video never ends
    virtual bool Looping() const = 0;
    virtual double FrameRate() const = 0;            // frames per second, 0 when unknown

    virtual std::vector<VideoEvent> TakeEvents() = 0;

    // The widget that shows the picture. The player creates it; a page may adopt it into its
    // own widget tree, and it stays valid while the player lives unless its new parent
    // deletes it.
    virtual QWidget* View() = 0;
};

// A player for links of a video-hosting service. Here a link is played as a plain address
// through the streaming player it wraps; the resolution is kept as a setting. Links come from
// the server, so only http(s) ones are played: any other (a bare path, a file: address) is
// refused with a log line and reported as an Error event.
class HostedVideoPlayer final {
public:
    enum class Resolution { P360, Adaptive };

    explicit HostedVideoPlayer(StreamingVideoPlayer& player) : player_(&player) {}

    void SetLink(std::string link);   // the next video: it is loaded again even if it is the same
    const std::string& GetLink() const { return link_; }
    void SetResolution(Resolution r) { resolution_ = r; }
    Resolution GetResolution() const { return resolution_; }

    void Load(const std::string& link);   // sets the link and opens it, without playing
    void LoadAndPlay();                   // opens and plays the link once; no-op once loaded
    void Play();
    bool Loaded() const { return loaded_; }   // a link was loaded and not closed since
    void Close();                             // closes the video and forgets the load

    // The streaming player's events, with this player's own refusals among them.
    std::vector<VideoEvent> TakeEvents();

    StreamingVideoPlayer& Streaming() const { return *player_; }

private:
    // Opens the link when it may be played; otherwise logs, reports and leaves nothing open.
    void Open();

    StreamingVideoPlayer* player_;
    std::string link_;
    Resolution resolution_ = Resolution::Adaptive;
    bool loaded_ = false;
    std::vector<VideoEvent> refusals_;
};

// A simple player counted in frames: an address, looping, play, pause, stop, and a frame
// position. The frame count comes from the duration at the video's frame rate, or at a nominal
// 30 per second when the backend does not give one.
class UrlVideoPlayer final {
public:
    static constexpr double kNominalFrameRate = 30.0;

    explicit UrlVideoPlayer(std::unique_ptr<StreamingVideoPlayer> player);

    void SetUrl(const std::string& url);   // opens it paused at frame 0
    const std::string& Url() const { return url_; }
    void SetLooping(bool loop) { player_->SetLooping(loop); }
    bool Looping() const { return player_->Looping(); }

    void Play();
    void Pause();
    void Stop();                 // paused, back at frame 0
    bool IsPaused() const;       // true until Play, after Pause and Stop, and once it has ended

    int64_t Frame() const;
    int64_t FrameCount() const;  // 0 while the duration is unknown
    void SetFrame(int64_t frame);   // clamped to the last frame

    QWidget* View() { return player_->View(); }
    StreamingVideoPlayer& Streaming() const { return *player_; }

private:
    double Rate() const;
    std::unique_ptr<StreamingVideoPlayer> player_;
    std::string url_;
    bool wantsPlay_ = false;
};

// Makes the players. The real service plays with Qt Multimedia; tests use a fake on virtual time.
class VideoService {
public:
    virtual ~VideoService() = default;

    virtual std::unique_ptr<StreamingVideoPlayer> CreateStreamingPlayer() = 0;
    std::unique_ptr<HostedVideoPlayer> CreateHostedPlayer(StreamingVideoPlayer& player) {
        return std::make_unique<HostedVideoPlayer>(player);
    }
    std::unique_ptr<UrlVideoPlayer> CreateUrlPlayer() {
        return std::make_unique<UrlVideoPlayer>(CreateStreamingPlayer());
    }

    // The system's full-screen player for a local file ("file://..." or an absolute path). It
    // covers the app until the video ends or the user closes it.
    virtual void PlayFullScreen(const std::string& link) = 0;
    virtual bool FullScreenShowing() const = 0;
};
