/*
 * Checks which addresses can be played and drives a streaming player through two thin wrappers.
 * The hosted wrapper passes on only web links and queues its own refusals, which join the player's
 * events when these are drained. The URL wrapper remembers whether play was asked for and converts
 * between milliseconds and frame numbers, using one rate for both directions.
 */
#include "platform/services/Video.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QDir>
#include <QUrl>

#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

std::string PlayableAddress(const std::string& link) {
    const QString text = QString::fromStdString(link).trimmed();
    if (text.isEmpty()) return {};
    // Tested before the parse below, because a bare path has no scheme and would end up refused.
    if (text.startsWith('/')) return QUrl::fromLocalFile(QDir::cleanPath(text)).toString().toStdString();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == "http" || scheme == "https") && !url.host().isEmpty()) return url.toString().toStdString();
    if (scheme == "file" && url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toString().toStdString();
    return {};
}

// --- hosted player ---------------------------------------------------------------------------

void HostedVideoPlayer::SetLink(std::string link) {
    link_ = std::move(link);
    loaded_ = false;
}

void HostedVideoPlayer::Open() {
    // Set even when the link is then refused, so repeated LoadAndPlay() calls don't queue the same
    // error again; SetLink() or Close() resets it.
    loaded_ = true;
    if (OpenableWebUrl(link_)) {
        player_->Open(link_);
        return;
    }
    Log("Video not played (only http and https addresses are): " + UrlForLog(link_));
    player_->CloseVideo();
    refusals_.push_back({VideoEvent::Kind::Error, "refused address"});
}

void HostedVideoPlayer::Load(const std::string& link) {
    SetLink(link);
    Open();
}

void HostedVideoPlayer::LoadAndPlay() {
    if (loaded_) return;
    Open();
    player_->Play();
}

void HostedVideoPlayer::Play() { player_->Play(); }

void HostedVideoPlayer::Close() {
    player_->CloseVideo();
    loaded_ = false;
}

std::vector<VideoEvent> HostedVideoPlayer::TakeEvents() {
    // The exchange empties the queue, so each refusal is delivered once, ahead of the player's
    // events.
    std::vector<VideoEvent> events = std::exchange(refusals_, {});
    for (VideoEvent& e : player_->TakeEvents()) events.push_back(std::move(e));
    return events;
}

// --- URL player ------------------------------------------------------------------------------

UrlVideoPlayer::UrlVideoPlayer(std::unique_ptr<StreamingVideoPlayer> player) : player_(std::move(player)) {}

void UrlVideoPlayer::SetUrl(const std::string& url) {
    url_ = url;
    wantsPlay_ = false;
    player_->Open(url_);
}

void UrlVideoPlayer::Play() {
    // Reopens only when nothing is open, so resuming after Pause() keeps the position.
    if (!player_->HasVideoOpen() && !url_.empty()) player_->Open(url_);
    wantsPlay_ = true;
    player_->Play();
}

void UrlVideoPlayer::Pause() {
    wantsPlay_ = false;
    player_->Pause();
}

void UrlVideoPlayer::Stop() {
    wantsPlay_ = false;
    player_->Pause();
    player_->SeekMs(0);
}

bool UrlVideoPlayer::IsPaused() const { return !wantsPlay_ || player_->IsEnded() || !player_->HasVideoOpen(); }

double UrlVideoPlayer::Rate() const {
    // Zero, negative, NaN and infinite rates all fall back to the nominal one, which keeps the
    // division in SetFrame() valid.
    const double fps = player_->FrameRate();
    return fps > 0 && std::isfinite(fps) ? fps : kNominalFrameRate;
}

int64_t UrlVideoPlayer::Frame() const {
    return static_cast<int64_t>(std::floor(static_cast<double>(player_->PositionMs()) * Rate() / 1000.0));
}

int64_t UrlVideoPlayer::FrameCount() const {
    return static_cast<int64_t>(std::floor(static_cast<double>(player_->DurationMs()) * Rate() / 1000.0));
}

// With an unknown duration the count is 0 and only the lower bound applies. At 30 frames per
// second, frame 1 seeks to 34 ms, which Frame() reads as 1.02, so 1; 33 ms would give 0.
void UrlVideoPlayer::SetFrame(int64_t frame) {
    const int64_t count = FrameCount();
    if (count > 0) frame = std::min(frame, count - 1);
    frame = std::max<int64_t>(frame, 0);
    // Round up so that the frame read back is the one asked for.
    player_->SeekMs(static_cast<int64_t>(std::ceil(static_cast<double>(frame) * 1000.0 / Rate())));
}
