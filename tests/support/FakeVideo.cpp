/*
 * Plays scripted videos on virtual time, with no media decoded. Opening a link copies its script
 * from the shared world into the player, and each OnFrame then moves that player through opening,
 * buffering and playing until the end or a scripted failure. Calls made in between only change
 * state and are recorded; the frames make the time pass. Outcomes are queued as events until
 * TakeEvents collects them. The service steps the players registered in its world, so ticking both
 * it and a player would run that player twice as fast.
 */
#include "support/FakeVideo.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include <QPainter>

#include "platform/services/Log.h"

namespace {

// std::to_string writes six decimals, so 1.5 comes as "1.500000" and is cut to "1.5"; 2 becomes
// "2." and then "2". The point stops the trimming, so 100 keeps its zeros.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Stands in for the picture: black, with the link and the time, so screenshots show something.
class FakeVideoView final : public QWidget {
public:
    explicit FakeVideoView(const FakeStreamingPlayer& player) : player_(player) {
        setObjectName("FakeVideoView");
        resize(390, 220);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        const QString text = QString::fromStdString(player_.Link()) + "\n" +
                             QString::number(player_.PositionMs() / 1000.0, 'f', 1) + " / " +
                             QString::number(player_.DurationMs() / 1000.0, 'f', 1) + " s";
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    }

private:
    const FakeStreamingPlayer& player_;
};

}  // namespace

// --- world -----------------------------------------------------------------------------------

FakeVideoScript& FakeVideoWorld::Script(const std::string& link) {
    // The defaults are copied on first use, so changing them later does not reach this link. Map
    // references stay valid as other links are added.
    auto it = scripts.find(link);
    if (it == scripts.end()) it = scripts.emplace(link, defaults).first;
    return it->second;
}

// The link as the app gave it wins over its playable address. The result is a copy, so editing a
// script does not affect a video already open.
FakeVideoScript FakeVideoWorld::ScriptFor(const std::string& link, const std::string& address) const {
    if (auto it = scripts.find(link); it != scripts.end()) return it->second;
    if (auto it = scripts.find(address); it != scripts.end()) return it->second;
    return defaults;
}

// --- player ----------------------------------------------------------------------------------

FakeStreamingPlayer::FakeStreamingPlayer(std::shared_ptr<FakeVideoWorld> world) : world_(std::move(world)) {
    // The world holds a plain pointer, which the destructor takes out again. Sharing ownership of
    // the world lets a player outlive its service.
    world_->players.push_back(this);
}

FakeStreamingPlayer::~FakeStreamingPlayer() {
    std::erase(world_->players, this);
    // The view reads this player when it paints, so it must go first. If a parent widget has
    // already deleted it, the QPointer is null and this does nothing.
    delete view_.data();
}

void FakeStreamingPlayer::Open(const std::string& link) {
    Record("Open " + link);
    opens.push_back(link);
    const std::string address = PlayableAddress(link);
    // Rate, volume, looping and events not yet taken carry over to the new video; playing does
    // not, so Play is needed again.
    loaded_ = false;
    playing_ = false;
    ended_ = false;
    openElapsed_ = 0;
    bufferLeft_ = 0;
    positionMs_ = 0;
    pendingSeek_.reset();
    error_.clear();
    if (address.empty()) {
        open_ = false;
        link_.clear();
        Fail("refused address: " + link);
        return;
    }
    open_ = true;
    link_ = address;
    script_ = world_->ScriptFor(link, address);
}

void FakeStreamingPlayer::CloseVideo() {
    Record("Close");
    open_ = false;
    loaded_ = false;
    playing_ = false;
    ended_ = false;
    positionMs_ = 0;
    pendingSeek_.reset();
    error_.clear();
    link_.clear();
}

void FakeStreamingPlayer::Play() {
    Record("Play");
    if (!open_) return;
    if (ended_) {
        ended_ = false;
        positionMs_ = 0;
    }
    // A repeated Play while already playing does not start the buffering wait again.
    if (!playing_) bufferLeft_ = script_.bufferDelay;
    playing_ = true;
}

void FakeStreamingPlayer::Pause() {
    Record("Pause");
    playing_ = false;
}

bool FakeStreamingPlayer::IsPlaying() const { return open_ && loaded_ && playing_ && !ended_ && bufferLeft_ <= 0; }

void FakeStreamingPlayer::SeekMs(int64_t positionMs) {
    Record("Seek " + std::to_string(positionMs));
    seeks.push_back(positionMs);
    MoveTo(positionMs);
}

void FakeStreamingPlayer::FastSeekMs(int64_t positionMs) {
    Record("FastSeek " + std::to_string(positionMs));
    fastSeeks.push_back(positionMs);
    MoveTo(positionMs);
}

void FakeStreamingPlayer::MoveTo(int64_t positionMs) {
    if (!open_) return;
    positionMs = std::max<int64_t>(positionMs, 0);
    // The duration counts as unknown until the load, so the target is kept and Load() limits it. A
    // later seek replaces an earlier one.
    if (!loaded_) {
        pendingSeek_ = positionMs;
        return;
    }
    positionMs = std::min(positionMs, script_.durationMs);
    positionMs_ = static_cast<double>(positionMs);
    // Play() then continues from here instead of restarting at 0. A seek to the very end leaves
    // the video ended.
    if (ended_ && positionMs < script_.durationMs) ended_ = false;   // paused where it was sent
    bufferLeft_ = script_.bufferDelay;
}

int64_t FakeStreamingPlayer::PositionMs() const {
    if (!open_) return 0;
    if (pendingSeek_) return *pendingSeek_;
    return static_cast<int64_t>(std::floor(positionMs_));
}

void FakeStreamingPlayer::SetPlaybackRate(double rate) {
    Record("Rate " + Number(rate));
    rates.push_back(rate);
    if (!std::isfinite(rate) || rate <= 0) {
        Log("Video: playback rate " + Number(rate) + " ignored");
        return;
    }
    rate_ = rate;
}

void FakeStreamingPlayer::SetVolume(double volume) {
    Record("Volume " + Number(volume));
    volumes.push_back(volume);
    // std::clamp would let NaN through, so the old volume stays.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0, 1.0);
}

void FakeStreamingPlayer::SetLooping(bool loop) {
    Record(loop ? "Loop on" : "Loop off");
    looping_ = loop;
}

std::vector<VideoEvent> FakeStreamingPlayer::TakeEvents() { return std::exchange(events_, {}); }

QWidget* FakeStreamingPlayer::View() {
    if (!view_) view_ = new FakeVideoView(*this);
    return view_.data();
}

void FakeStreamingPlayer::OnFrame(const FrameTime& now) {
    if (!open_) return;
    const double dt = std::max(now.deltaTime, 0.0);
    if (!loaded_) {
        openElapsed_ += dt;
        // The margin absorbs rounding: ten frames of 0.1 s add up to slightly under 1, yet must
        // satisfy a delay of 1 s.
        if (openElapsed_ + 1e-9 >= script_.openDelay) Load();
        return;
    }
    if (!playing_ || ended_) return;
    // Time left over in the frame that ends the wait is dropped. With a delay of 0.25 s and frames
    // of 0.1 s, three frames wait and the fourth is the first to move.
    if (bufferLeft_ > 0) {
        bufferLeft_ -= dt;
        return;
    }
    const double duration = static_cast<double>(script_.durationMs);
    positionMs_ += dt * 1000.0 * rate_;
    // Tested before the end, so a failure set exactly at the duration gives an error and no
    // EndOfMedia.
    if (script_.failAtMs >= 0 && positionMs_ >= static_cast<double>(script_.failAtMs)) {
        positionMs_ = static_cast<double>(script_.failAtMs);
        Fail(script_.error);   // as a stream whose connection dropped
        return;
    }
    if (positionMs_ < duration) return;
    // Looping keeps the overshoot and queues no event: 60250 of 60000 ms goes on at 250. A zero
    // duration would make fmod return NaN, so it ends instead.
    if (looping_ && duration > 0) {
        positionMs_ = std::fmod(positionMs_, duration);
        return;
    }
    positionMs_ = duration;
    ended_ = true;
    playing_ = false;
    events_.push_back({VideoEvent::Kind::EndOfMedia, {}});
}

void FakeStreamingPlayer::Load() {
    if (script_.failOpen) {
        Fail(script_.error);
        return;
    }
    loaded_ = true;
    if (pendingSeek_) {
        positionMs_ = static_cast<double>(std::min(*pendingSeek_, script_.durationMs));
        pendingSeek_.reset();
    }
    // Play may have been asked before the load; its buffering starts only now.
    if (playing_) bufferLeft_ = script_.bufferDelay;
    events_.push_back({VideoEvent::Kind::Opened, {}});
}

void FakeStreamingPlayer::Fail(const std::string& message) {
    error_ = message;
    // Closing stops further frames from acting, so a failure is reported once.
    open_ = false;
    playing_ = false;
    Log("Video: " + message);
    events_.push_back({VideoEvent::Kind::Error, message});
}

// --- service ---------------------------------------------------------------------------------

std::unique_ptr<StreamingVideoPlayer> FakeVideoService::CreateStreamingPlayer() {
    return std::make_unique<FakeStreamingPlayer>(world_);
}

void FakeVideoService::PlayFullScreen(const std::string& link) {
    fullScreenRequests.push_back(link);
    const std::string address = PlayableAddress(link);
    if (address.empty()) {
        Log("Video: refused address: " + link);
        fullScreenLeft_ = 0;
        return;
    }
    const FakeVideoScript script = world_->ScriptFor(link, address);
    // The small minimum lets a zero-length video show until time next advances.
    fullScreenLeft_ = script.failOpen ? 0 : std::max<double>(static_cast<double>(script.durationMs) / 1000.0, 1e-3);
}

void FakeVideoService::OnFrame(const FrameTime& now) {
    fullScreenLeft_ = std::max(0.0, fullScreenLeft_ - std::max(now.deltaTime, 0.0));
    // A player made or destroyed while ticking must not upset the walk.
    const std::vector<FakeStreamingPlayer*> players = world_->players;
    for (FakeStreamingPlayer* p : players) {
        // The copied pointer is only compared until it is found in the live list, as an earlier
        // player's frame may have destroyed it.
        if (std::find(world_->players.begin(), world_->players.end(), p) != world_->players.end()) p->OnFrame(now);
    }
}
