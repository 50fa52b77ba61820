#include "components/player/GstPlayer.h"

#include "components/player/GstAudioSink.h"
#include "components/player/GstLengthScan.h"
#include "components/player/GstPlayback.h"
#include "components/player/GstStartup.h"
#include "components/player/PlaybackTiming.h"
#include "components/player/PulseOutput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::optional<std::string> PathToUri(const std::string& strPath)
{
    GCharPtr pUri(gst_filename_to_uri(strPath.c_str(), nullptr));
    if (!pUri) return {};
    return std::string(pUri.get());
}

struct SError {
    GQuark domain;
    int nCode;
    std::string strText;
};

SError ReadError(GstMessage* pMessage)
{
    GError* pRawError = nullptr;
    gst_message_parse_error(pMessage, &pRawError, nullptr);
    GErrorPtr pError(pRawError);
    if (!pError) return {0, 0, "unknown error"};
    return {pError->domain, pError->code, pError->message};
}

// Why a file did not open, from the error that stopped it.
CGstPlayer::EOpenFailure Classify(const SError& error, bool bAudioDecoderMissing)
{
    using E = CGstPlayer::EOpenFailure;
    if (error.domain == GST_RESOURCE_ERROR) {
        return error.nCode == GST_RESOURCE_ERROR_NOT_FOUND ? E::NoSuchFile : E::Unreadable;
    }
    bool bNoDecoder =
        (error.domain == GST_CORE_ERROR && error.nCode == GST_CORE_ERROR_MISSING_PLUGIN) ||
        (error.domain == GST_STREAM_ERROR && error.nCode == GST_STREAM_ERROR_CODEC_NOT_FOUND);
    return bNoDecoder && bAudioDecoderMissing ? E::NoDecoder : E::NotAudio;
}

struct SProblem {
    CGstPlayer::EOpenFailure eWhy;
    std::string strDetail;
};

// What is plainly wrong with the path before GStreamer looks into the file.
std::optional<SProblem> CheckFile(const std::string& strPath)
{
    using E = CGstPlayer::EOpenFailure;
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        bool bMissing = errno == ENOENT || errno == ENOTDIR;
        return SProblem{bMissing ? E::NoSuchFile : E::Unreadable, std::strerror(errno)};
    }
    if (S_ISDIR(info.st_mode)) return SProblem{E::NotAudio, "a folder"};
    if (info.st_size == 0) return SProblem{E::NotAudio, "an empty file"};
    return {};
}

}  // namespace

CGstPlayer::CGstPlayer(QObject* pParent) : QObject(pParent)
{
    m_retryTimer.setInterval(kSoundOutputRetryPeriod);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { retrySoundOutput(); });
}

CGstPlayer::~CGstPlayer() { close(); }

QString CGstPlayer::failureText(EOpenFailure eWhy)
{
    switch (eWhy) {
    case EOpenFailure::NoSuchFile: return QStringLiteral("文件不存在");
    case EOpenFailure::Unreadable: return QStringLiteral("无法读取文件");
    case EOpenFailure::NotAudio: return QStringLiteral("不是音频文件");
    case EOpenFailure::NoDecoder: return QStringLiteral("缺少解码器");
    }
    return {};
}

// ---- Opening and closing -------------------------------------------------------

void CGstPlayer::open(const std::string& strPath)
{
    close();
    m_strPath = strPath;
    if (std::optional<SProblem> problem = CheckFile(strPath)) {
        return failToOpen(problem->eWhy, problem->strDetail);
    }
    m_eMedia = EMedia::Opening;
    WhenGstReady(this, [this, ticket = m_latest.Current()] {
        if (m_latest.IsCurrent(ticket)) startOpening();
    });
}

void CGstPlayer::startOpening()
{
    std::optional<std::string> uri = PathToUri(m_strPath);
    if (!uri) return failToOpen(EOpenFailure::NoSuchFile, "not a file path");
    m_strUri = *uri;
    startPipeline(m_sinks.Make());
}

void CGstPlayer::startPipeline(GstElement* pAudioSink)
{
    m_pPlayback = std::make_unique<CGstPlayback>(
        m_strUri, pAudioSink, this, [this](GstMessage* pMessage) { onMessage(pMessage); });
    if (!m_pPlayback->IsValid()) {
        return failToOpen(EOpenFailure::NoDecoder, "GStreamer has no playbin");
    }
    m_pPlayback->SetVolume(m_dVolume);
    m_pPlayback->SetMute(m_bMute);
    m_pPlayback->SetState(GST_STATE_PAUSED);
}

void CGstPlayer::close()
{
    m_latest.Supersede();
    m_retryTimer.stop();
    m_pScan.reset();
    m_pPlayback.reset();
    m_eMedia = EMedia::Closed;
    m_ePlayState = EPlayState::Ready;
    m_dDuration = m_dLastPosition = 0.0;
    m_dSeekTarget.reset();
    m_anchor.reset();
    m_missingDecoder.reset();
    m_bWantPlaying = m_bOutputLost = m_bOnSilentSink = false;
}

bool CGstPlayer::isOpen() const
{
    return m_eMedia == EMedia::Open || m_eMedia == EMedia::Rebuilding;
}

bool CGstPlayer::isOpening() const
{
    return m_eMedia == EMedia::Opening || m_eMedia == EMedia::Measuring;
}

double CGstPlayer::duration() const { return isOpen() ? m_dDuration : 0.0; }

// The failure is told from the event loop, as an open is.
void CGstPlayer::failToOpen(EOpenFailure eWhy, const std::string& strDetail)
{
    std::fprintf(stderr, "%s: cannot open \"%s\": %s\n", program_invocation_short_name, m_strPath.c_str(),
                 strDetail.c_str());
    close();
    post([this, eWhy] { emit openFailed(eWhy); });
}

// Runs `event` from the event loop unless another file was opened (or this
// one closed) in the meantime.
void CGstPlayer::post(std::function<void()> event) { m_latest.Post(this, std::move(event)); }

// ---- What the pipelines report -------------------------------------------------

void CGstPlayer::onMessage(GstMessage* pMessage)
{
    switch (GST_MESSAGE_TYPE(pMessage)) {
    case GST_MESSAGE_ERROR: onError(pMessage); break;
    case GST_MESSAGE_ASYNC_DONE: onAsyncDone(); break;
    case GST_MESSAGE_EOS: onEndOfStream(); break;
    case GST_MESSAGE_ELEMENT: onElementMessage(pMessage); break;
    case GST_MESSAGE_STATE_CHANGED: {
        GstState newState = GST_STATE_NULL;
        gst_message_parse_state_changed(pMessage, nullptr, &newState, nullptr);
        if (newState == GST_STATE_PLAYING && m_bWantPlaying) onPlaying();
        break;
    }
    default: break;
    }
}

void CGstPlayer::onElementMessage(GstMessage* pMessage)
{
    const GstStructure* pInfo = gst_message_get_structure(pMessage);
    if (gst_structure_has_name(pInfo, kSoundOutputMessage)) {
        gboolean bLost = FALSE;
        gst_structure_get_boolean(pInfo, "lost", &bLost);
        return onSoundOutput(bLost);
    }
    // A decoder that is not installed: which kind of stream it was for.
    GstCaps* pCaps = nullptr;
    if (gst_structure_get(pInfo, "detail", GST_TYPE_CAPS, &pCaps, nullptr) && pCaps) {
        GCharPtr pText(gst_caps_to_string(pCaps));
        m_missingDecoder = pText.get();
        gst_caps_unref(pCaps);
    }
}

// A sink that cannot open while the file opens means no sound card: the file
// opens again, silently. A sink that fails while playing moves playback to
// the silent sink; other errors end the file.
void CGstPlayer::onError(GstMessage* pMessage)
{
    SError error = ReadError(pMessage);
    bool bFromSink = m_pPlayback->IsFromAudioSink(pMessage) && !m_bOnSilentSink;
    if (m_eMedia == EMedia::Opening && bFromSink && !IsSilentSink()) {
        FallBackToSilentSink();
        m_pPlayback.reset();
        return startPipeline(m_sinks.Make());
    }
    if (!isOpen()) {
        bool bAudioMissing = m_missingDecoder && m_missingDecoder->rfind("audio/", 0) == 0;
        return failToOpen(Classify(error, bAudioMissing), error.strText);
    }
    if (bFromSink) {
        std::fprintf(stderr, "%s: sound output failed: %s\n", program_invocation_short_name, error.strText.c_str());
        return loseSoundOutput();
    }
    std::fprintf(stderr, "%s: cannot play \"%s\": %s\n", program_invocation_short_name, m_strPath.c_str(),
                 error.strText.c_str());
    close();
    emit playbackFailed();
}

// A seek lands when the pipeline has prerolled at its target. One that
// finished just before a newer seek was made is not that seek's landing: the
// pipeline is still prerolling then, and says so again when it is done.
void CGstPlayer::onAsyncDone()
{
    if (m_eMedia == EMedia::Opening) return onPrerolled();
    if (m_eMedia == EMedia::Rebuilding) return onRebuilt();
    if (!m_pPlayback->IsPrerolling()) m_dSeekTarget.reset();
}

// Files with a length header know their duration now; others are measured.
void CGstPlayer::onPrerolled()
{
    if (m_pPlayback->AudioStreamCount() == 0) {
        return failToOpen(EOpenFailure::NotAudio, "no audio in it");
    }
    if (std::optional<double> duration = m_pPlayback->QueryDuration()) {
        return onMediaOpened(*duration);
    }
    m_eMedia = EMedia::Measuring;
    m_pScan = std::make_unique<CGstLengthScan>(
        this, [this](std::optional<double> length) { onLengthScanned(length); });
    if (!m_pScan->Start(m_strPath)) failToOpen(EOpenFailure::NotAudio, "cannot parse it");
}

void CGstPlayer::onLengthScanned(std::optional<double> length)
{
    if (!length) return failToOpen(EOpenFailure::NotAudio, "cannot find its length");
    onMediaOpened(*length);
}

// A seek or a play asked for while the file opened takes effect now.
void CGstPlayer::onMediaOpened(double dDuration)
{
    m_pScan.reset();
    m_eMedia = EMedia::Open;
    m_dDuration = dDuration;
    std::optional<double> start = std::exchange(m_dSeekTarget, std::nullopt);
    if (start || m_dRate != 1.0) seekTo(std::clamp(start.value_or(0.0), 0.0, dDuration));
    post([this, dDuration] {
        emit opened(dDuration);
        if (m_bWantPlaying) play();
    });
}

void CGstPlayer::onPlaying() { announce(EPlayState::Playing); }

// The end plays like a stop: back to the start, ready to play again.
void CGstPlayer::onEndOfStream()
{
    if (!isOpen()) return;
    emit mediaEnded();
    holdStill();
    seekTo(0.0);
    announce(EPlayState::Stopped);
}

// ---- The sound output going and coming back -----------------------------------------

// Our PulseAudio output plays on silently by itself; it only says so.
void CGstPlayer::onSoundOutput(bool bLost)
{
    if (bLost == m_bOutputLost) return;
    m_bOutputLost = bLost;
    if (bLost) {
        std::fprintf(stderr, "%s: the sound server went away; playing on silently\n", program_invocation_short_name);
        emit soundOutputLost();
    } else {
        emit soundOutputRestored();
    }
}

// Another sink failed: the song goes on from where it was heard, on the
// silent sink, until the sound output opens again.
void CGstPlayer::loseSoundOutput()
{
    rebuild(MakeSilentSink());
    m_bOnSilentSink = true;
    m_retryTimer.start();
    onSoundOutput(true);
}

void CGstPlayer::retrySoundOutput()
{
    if (!m_bOnSilentSink || !AudioSinkOpens()) return;
    m_retryTimer.stop();
    m_bOnSilentSink = false;
    rebuild(m_sinks.Make());
    onSoundOutput(false);
}

// A new pipeline on `pAudioSink` takes over at the position heard, in the
// state playback was in. Until it is there the position holds.
void CGstPlayer::rebuild(GstElement* pAudioSink)
{
    double dPosition = position();
    m_dSeekTarget = dPosition;
    m_anchor.reset();
    m_eMedia = EMedia::Rebuilding;
    m_pPlayback.reset();
    startPipeline(pAudioSink);
}

void CGstPlayer::onRebuilt()
{
    m_eMedia = EMedia::Open;
    seekTo(m_dSeekTarget.value_or(0.0));
    if (m_bWantPlaying) m_pPlayback->SetState(GST_STATE_PLAYING);
}

// ---- Transport -----------------------------------------------------------------

void CGstPlayer::play()
{
    if (!isOpen() && !isOpening()) return;
    m_bWantPlaying = true;
    if (m_eMedia != EMedia::Open) return;
    m_pPlayback->SetState(GST_STATE_PLAYING);
    // Already playing: no state change will be reported.
    if (m_pPlayback->IsPlaying()) onPlaying();
}

void CGstPlayer::pause()
{
    if (isOpening()) m_bWantPlaying = false;
    if (!isOpen() || m_ePlayState == EPlayState::Stopped) return;
    holdStill();
    announce(EPlayState::Paused);
}

void CGstPlayer::stop()
{
    if (isOpening()) {
        m_bWantPlaying = false;
        m_dSeekTarget.reset();
    }
    if (!isOpen()) return;
    holdStill();
    seekTo(0.0);
    announce(EPlayState::Stopped);
}

// Pauses the pipeline, keeping the position it had.
void CGstPlayer::holdStill()
{
    position();
    m_bWantPlaying = false;
    m_anchor.reset();
    if (m_eMedia == EMedia::Open) m_pPlayback->SetState(GST_STATE_PAUSED);
}

void CGstPlayer::announce(EPlayState eState)
{
    if (eState == m_ePlayState) return;
    m_ePlayState = eState;
    emit playStateChanged(eState);
}

// ---- Position --------------------------------------------------------------------

double CGstPlayer::position()
{
    if (!isOpen() && !isOpening()) return 0.0;
    if (m_dSeekTarget || isOpening()) return m_dSeekTarget.value_or(0.0);
    if (std::optional<double> position = m_pPlayback->QueryPosition()) {
        double dPosition = std::clamp(*position, 0.0, m_dDuration);
        if (m_bWantPlaying && m_ePlayState == EPlayState::Playing) {
            dPosition = std::max(followClock(dPosition), m_dLastPosition);
        }
        m_dLastPosition = dPosition;
    }
    return m_dLastPosition;
}

// A sink reports no further than the last sound it was handed, so on a busy
// machine a streaming thread that runs late shows as a position that lags for
// a moment (the silent sink, which takes each buffer at its time, shows it
// most). The pipeline clock carries a reading that kept up forward over such a
// lag: never further than kMaxCarrySeconds, and never past the clock, which a
// sound card's sink holds still until its sound is heard. A reading a hair
// behind the estimate leaves the anchor where the estimate is, so a lag that
// grows by less than that between two readings cannot pull it back.
double CGstPlayer::followClock(double dQueried)
{
    constexpr double kKeepsUpSeconds = 0.001;
    std::optional<double> clock = m_pPlayback->ClockSeconds();
    if (!clock) return dQueried;
    double dAnchor = dQueried;
    if (m_anchor) {
        double dEstimate = m_anchor->dPosition + (*clock - m_anchor->dClock) * m_dRate;
        dEstimate = std::min({dEstimate, dQueried + kMaxCarrySeconds, m_dDuration});
        if (dQueried < dEstimate - kKeepsUpSeconds) return dEstimate;
        dAnchor = std::max(dQueried, dEstimate);
    }
    m_anchor = SAnchor{dAnchor, *clock};
    return dAnchor;
}

// While the file opens its duration is not known yet: the target waits for it.
void CGstPlayer::seek(double dSeconds)
{
    if (std::isnan(dSeconds)) return;
    if (isOpening()) m_dSeekTarget = std::max(dSeconds, 0.0);
    if (isOpen()) seekTo(std::clamp(dSeconds, 0.0, m_dDuration));
}

void CGstPlayer::seekTo(double dSeconds)
{
    if (m_eMedia == EMedia::Rebuilding) {
        m_dSeekTarget = dSeconds;
    } else if (m_pPlayback->Seek(dSeconds, m_dRate)) {
        m_dSeekTarget = dSeconds;
    }
    m_dLastPosition = dSeconds;
    m_anchor.reset();
}

// ---- Rate and volume -------------------------------------------------------------

void CGstPlayer::setRate(double dRate)
{
    if (!(dRate > 0.0)) return;
    m_dRate = std::clamp(dRate, kMinRate, kMaxRate);
    if (m_eMedia == EMedia::Open) seekTo(position());
}

void CGstPlayer::setVolume(double dLinear)
{
    m_dVolume = std::clamp(dLinear, 0.0, 1.0);
    if (m_pPlayback) m_pPlayback->SetVolume(m_dVolume);
}

void CGstPlayer::setMute(bool bMute)
{
    m_bMute = bMute;
    if (m_pPlayback) m_pPlayback->SetMute(bMute);
}
