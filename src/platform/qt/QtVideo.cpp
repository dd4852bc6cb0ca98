/*
 * Plays video links in two ways: a streaming player that the app polls, and a full-screen window
 * built around such a player. Open resets the per-video flags and sets the source; media signals
 * then update the flags and queue events for TakeEvents. Rate and early seeks wait until the
 * source is both loaded and seekable, when Settle applies them. A failure marks the video as not
 * open but keeps its message until the next Open or CloseVideo. The full-screen window also
 * listens to the media player directly, to close itself.
 */
#include "platform/qt/QtVideo.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "platform/services/Log.h"

namespace {

// Addresses in the log lose their query and user info: a link may carry a key.
std::string ForLog(const std::string& link) {
    return QUrl(QString::fromStdString(link))
        .toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment)
        .toStdString();
}

}  // namespace

// --- streaming player ------------------------------------------------------------------------

QtStreamingVideoPlayer::QtStreamingVideoPlayer() : player_(std::make_unique<QMediaPlayer>()) {
    // Without an audio device (a CI machine) the video still plays, silently.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        // audio_ may stay null for the object's whole life; SetVolume then just records the
        // number.
        audio_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(audio_.get());
    }
    // It has no parent yet, so this object must delete it unless a layout's widget adopts it and
    // deletes it first. The QPointer tells the two cases apart.
    view_ = new QVideoWidget();
    view_->resize(390, 220);
    player_->setVideoOutput(view_.data());
    // The page may delete the view with its own widgets; the player must not draw into it after.
    QObject::connect(view_.data(), &QObject::destroyed, &context_, [this] { player_->setVideoOutput(nullptr); });

    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &context_,
                     [this](QMediaPlayer::MediaStatus s) { OnStatus(s); });
    // The GStreamer backend reports the load before the source is seekable and drops a seek
    // made in between, so a pending seek waits for both.
    QObject::connect(player_.get(), &QMediaPlayer::seekableChanged, &context_, [this](bool seekable) {
        // The source may become seekable before the load is reported; Settle checks for both, so
        // calling it early is harmless.
        if (seekable) Settle();
    });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &context_,
                     [this](QMediaPlayer::Error, const QString& text) {
                         // The text must not be empty, because Fail takes a non-empty error_ to
                         // mean the failure was already reported.
                         Fail(text.isEmpty() ? "playback error" : text.toStdString());
                     });
}

// The handlers are cut first, since stop() and deleting the view emit signals that would run them
// during teardown. The player goes before the view, so it does not hold a deleted output.
QtStreamingVideoPlayer::~QtStreamingVideoPlayer() {
    context_.disconnect();
    player_->disconnect(&context_);
    if (view_) view_->disconnect(&context_);
    player_->stop();
    player_->setVideoOutput(nullptr);
    player_.reset();
    delete view_.data();
}

void QtStreamingVideoPlayer::Open(const std::string& link) {
    const std::string address = PlayableAddress(link);
    // The state is reset before setSource, which may emit status signals before it returns. Rate,
    // volume, looping and events still in the queue carry over to the new link.
    loaded_ = false;
    settled_ = false;
    ended_ = false;
    pendingSeek_.reset();
    error_.clear();
    if (address.empty()) {
        // With open_ false, OnStatus ignores the status changes caused by unloading the old
        // source. link_ is emptied so that Fail does not log the previous address.
        open_ = false;
        link_.clear();
        player_->stop();
        player_->setSource(QUrl());
        Fail("refused address: " + ForLog(link));
        return;
    }
    open_ = true;
    link_ = address;
    player_->setSource(QUrl(QString::fromStdString(address)));
}

// Clears open_ before stopping, for the same reason as a refused Open. Events already queued stay
// until TakeEvents.
void QtStreamingVideoPlayer::CloseVideo() {
    open_ = false;
    loaded_ = false;
    settled_ = false;
    ended_ = false;
    pendingSeek_.reset();
    error_.clear();
    link_.clear();
    player_->stop();
    player_->setSource(QUrl());
}

void QtStreamingVideoPlayer::Play() {
    if (!open_) return;
    if (ended_) {
        ended_ = false;
        player_->setPosition(0);
    }
    player_->play();
}

void QtStreamingVideoPlayer::Pause() {
    if (!open_) return;
    player_->pause();
}

// The playing state alone is not enough: Qt also reports it while a source is loading or stalled,
// and those statuses give false here.
bool QtStreamingVideoPlayer::IsPlaying() const {
    if (!open_ || ended_ || player_->playbackState() != QMediaPlayer::PlayingState) return false;
    switch (player_->mediaStatus()) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia: return true;
        default: return false;
    }
}

void QtStreamingVideoPlayer::SeekMs(int64_t positionMs) {
    if (!open_) return;
    positionMs = std::max<int64_t>(positionMs, 0);
    // A duration of 0 means it is not known yet, so the upper limit is skipped. With 60000 ms
    // known, a seek to 75000 becomes 60000 and one to -500 becomes 0.
    const int64_t duration = DurationMs();
    if (duration > 0) positionMs = std::min(positionMs, duration);
    if (!loaded_ || !player_->isSeekable()) {
        // A later early seek replaces this one; just the last target is kept.
        pendingSeek_ = positionMs;
        return;
    }
    pendingSeek_.reset();
    // A seek to the very end leaves ended_ set, so the next Play still restarts from 0.
    if (ended_ && positionMs < duration) {
        // Play after the end starts again from 0; a seek says where instead.
        ended_ = false;
        player_->pause();
    }
    player_->setPosition(positionMs);
}

int64_t QtStreamingVideoPlayer::PositionMs() const {
    if (!open_) return 0;
    // Reports the waiting target as if already reached, so that a caller polling after an early
    // seek does not see the old position.
    if (pendingSeek_) return *pendingSeek_;
    if (ended_ && DurationMs() > 0) return DurationMs();
    return player_->position();
}

int64_t QtStreamingVideoPlayer::DurationMs() const { return open_ ? std::max<qint64>(player_->duration(), 0) : 0; }

void QtStreamingVideoPlayer::SetPlaybackRate(double rate) {
    if (!std::isfinite(rate) || rate <= 0) {
        Log("Video: playback rate " + std::to_string(rate) + " ignored");
        return;
    }
    // Stored at once, so PlaybackRate() may return a rate the player has not been given yet.
    rate_ = rate;
    if (settled_) player_->setPlaybackRate(rate_);   // else applied once the source is seekable
}

void QtStreamingVideoPlayer::SetVolume(double volume) {
    // clamp would let NaN through, because comparisons with it are false.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (audio_) audio_->setVolume(static_cast<float>(volume_));
}

void QtStreamingVideoPlayer::SetLooping(bool loop) {
    looping_ = loop;
    player_->setLoops(loop ? QMediaPlayer::Infinite : 1);
}

double QtStreamingVideoPlayer::FrameRate() const {
    if (!open_) return 0;
    // Missing metadata converts to 0, which callers get as "unknown".
    const double fps = player_->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    return std::isfinite(fps) && fps > 0 ? fps : 0;
}

// Empties the queue as it returns it, so an event is handed out once.
std::vector<VideoEvent> QtStreamingVideoPlayer::TakeEvents() { return std::exchange(events_, {}); }

QWidget* QtStreamingVideoPlayer::View() { return view_.data(); }

void QtStreamingVideoPlayer::OnStatus(QMediaPlayer::MediaStatus status) {
    if (!open_) return;
    switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia: OnLoaded(); break;
        case QMediaPlayer::EndOfMedia:
            // ended_ stops a repeated status from queueing a second end event; a looping video
            // reports no end.
            if (!ended_ && !looping_) {
                ended_ = true;
                events_.push_back({VideoEvent::Kind::EndOfMedia, {}});
            }
            break;
        case QMediaPlayer::InvalidMedia: Fail("invalid media"); break;
        default: break;
    }
}

void QtStreamingVideoPlayer::OnLoaded() {
    // Buffering can bring these statuses back many times during playback; the first one alone
    // counts as the load.
    if (loaded_) return;
    loaded_ = true;
    Settle();
    events_.push_back({VideoEvent::Kind::Opened, {}});
}

// Called both on load and when the source becomes seekable; whichever comes second gets past this
// test.
void QtStreamingVideoPlayer::Settle() {
    if (!open_ || !loaded_ || !player_->isSeekable()) return;
    if (!settled_) {
        settled_ = true;
        // The backend keeps but does not play a rate set before the source is seekable.
        player_->setPlaybackRate(rate_);
    }
    if (!pendingSeek_) return;
    int64_t to = *pendingSeek_;
    pendingSeek_.reset();
    // The duration may have been unknown when the seek was asked for, so the limit is applied
    // again: 75000 in a 60000 ms video goes to 60000.
    if (DurationMs() > 0) to = std::min(to, DurationMs());
    player_->setPosition(to);
}

void QtStreamingVideoPlayer::Fail(const std::string& message) {
    // InvalidMedia and errorOccurred both arrive for one failure: report it once.
    if (!error_.empty()) return;
    error_ = message;
    Log("Video: " + message + (link_.empty() ? "" : " (" + ForLog(link_) + ")"));
    // link_ is kept, so Link() still names the video that failed, while Play, Pause and SeekMs do
    // nothing until the next Open.
    open_ = false;
    events_.push_back({VideoEvent::Kind::Error, message});
}

// --- full-screen player ----------------------------------------------------------------------

namespace {

// Must be created with new: closing it schedules its deletion. Because that deletion is deferred,
// the media player's own signals may call close().
class FullScreenVideoWindow final : public QWidget {
public:
    explicit FullScreenVideoWindow(const QRect& over) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        // AppWindow recognises the window by this name and skips it.
        setObjectName("FullScreenVideo");
        setStyleSheet("background: black;");
        setGeometry(over);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(player_.View());
        QObject::connect(&player_.Media(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) close();
        });
        QObject::connect(&player_.Media(), &QMediaPlayer::errorOccurred, this, [this] { close(); });
    }
    // player_ is destroyed after this body and stops playback as it goes; a signal from that must
    // not call close() on a window half torn down.
    ~FullScreenVideoWindow() override { player_.Media().disconnect(this); }

    bool Start(const std::string& link) {
        player_.Open(link);
        // Open returns nothing, so a refused address shows up as no open video.
        if (!player_.HasVideoOpen()) return false;
        player_.Play();
        return true;
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) close();
        else QWidget::keyPressEvent(e);
    }

private:
    // As a member it is destroyed before the QWidget base deletes its children, so the player
    // deletes the view and the base no longer finds it.
    QtStreamingVideoPlayer player_;
};

// The window the full-screen player covers: the active one, else the first one shown.
QWidget* AppWindow() {
    if (QWidget* w = QApplication::activeWindow(); w && w->objectName() != "FullScreenVideo") return w;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && w->objectName() != "FullScreenVideo") return w;
    }
    return nullptr;
}

}  // namespace

QtVideoService::~QtVideoService() { delete fullScreen_.data(); }

std::unique_ptr<StreamingVideoPlayer> QtVideoService::CreateStreamingPlayer() {
    return std::make_unique<QtStreamingVideoPlayer>();
}

void QtVideoService::PlayFullScreen(const std::string& link) {
    // The old player goes first, so two videos do not sound together. A link that is then refused
    // leaves no full-screen window at all.
    delete fullScreen_.data();
    const QWidget* app = AppWindow();
    auto* window = new FullScreenVideoWindow(app ? app->geometry() : QRect(0, 0, 390, 844));
    if (!window->Start(link)) {
        delete window;
        return;
    }
    fullScreen_ = window;
    window->show();
    window->raise();
    window->activateWindow();
}

// A closed window exists until the event loop deletes it, so a non-null pointer does not prove
// that it is showing.
bool QtVideoService::FullScreenShowing() const { return fullScreen_ && fullScreen_->isVisible(); }
