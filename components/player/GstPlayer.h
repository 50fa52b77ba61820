#pragma once
// Plays one song file at a time through GStreamer, for any Qt program: opens it
// with its duration known, plays, pauses, stops, seeks and slows it down with
// the pitch kept, and tells the song position of the audio being heard. The
// media player control (GstPlayerControl.h) hosts it in the dialog; lrcplayer
// uses it as it is.
//
// What it promises:
// - open(path) closes what was open and opens the file, as soon as GStreamer
//   is ready (GstStartup.h). opened(duration) or
//   openFailed(why) follows, always from the event loop after open() returned;
//   then nothing else is emitted for that file. While it opens, a seek and a
//   play wait for it: the file opens at the seek's target (clamped then, and
//   position() tells it meanwhile) and plays once opened() was emitted, unless
//   a pause or a stop came in between (a stop forgets the seek too). After
//   close() or a failed open play, pause, stop and seek do nothing, and
//   position() and duration() are 0.
// - play() starts or resumes playback: playStateChanged(Playing) once the
//   pipeline plays, from the event loop (at once when it already plays).
//   pause() and stop() act at once and say so at once: Paused, or Stopped with
//   the position back at 0. pause() leaves a stopped player stopped. A state is
//   announced only when it changes; right after opened() the state is Ready.
// - At the end of the media: mediaEnded(), then playStateChanged(Stopped), and
//   the position is back at 0. Stopped comes only when playback really stops
//   (stop() or the end), never from a seek, a rate change or a lost sound output.
// - position() is the song position of the audio heard, in [0, duration]: it
//   stays put until the sound output starts to play, does not run ahead of it,
//   and goes back only on a seek or a stop. While a seek is on its way it is
//   the seek's target.
// - seek(seconds) clamps to [0, duration]. setRate(rate), 0.25 to 1, plays
//   slower with the pitch kept; positions stay song time.
// - setVolume(0..1) and setMute() hold before any file is open too.
// - When the sound output goes away, playback goes on at the same place,
//   silently in real time, and play, pause, stop and seek keep working;
//   soundOutputLost() says so once, and soundOutputRestored() when the sound
//   is back. isSoundOutputLost() tells which holds now.
// - Any other error while playing closes the file: playbackFailed().

#include "components/player/GstAudioSink.h"
#include "platform/DeliveryGuard.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CGstLengthScan;
class CGstPlayback;
typedef struct _GstMessage GstMessage;
typedef struct _GstElement GstElement;

class CGstPlayer : public QObject {
    Q_OBJECT
public:
    enum class EPlayState { Ready, Stopped, Paused, Playing };
    enum class EOpenFailure { NoSuchFile, Unreadable, NotAudio, NoDecoder };
    Q_ENUM(EPlayState)
    Q_ENUM(EOpenFailure)

    static constexpr double kMinRate = 0.25;
    static constexpr double kMaxRate = 1.0;

    explicit CGstPlayer(QObject* pParent = nullptr);
    ~CGstPlayer() override;

    void open(const std::string& strPath);
    void close();
    bool isOpen() const;
    // open() was called and neither opened() nor openFailed() has come yet.
    bool isOpening() const;
    double duration() const;

    void play();
    void pause();
    void stop();
    EPlayState playState() const { return m_ePlayState; }

    double position();
    void seek(double dSeconds);
    void setRate(double dRate);
    double rate() const { return m_dRate; }
    void setVolume(double dLinear);
    void setMute(bool bMute);
    bool isSoundOutputLost() const { return m_bOutputLost; }

    // Short Chinese text for the user: "文件不存在", "不是音频文件"...
    static QString failureText(EOpenFailure eWhy);

signals:
    void opened(double dDuration);
    void openFailed(CGstPlayer::EOpenFailure eWhy);
    void playStateChanged(CGstPlayer::EPlayState eState);
    void mediaEnded();
    void soundOutputLost();
    void soundOutputRestored();
    void playbackFailed();

private:
    enum class EMedia { Closed, Opening, Measuring, Open, Rebuilding };

    void startOpening();
    void startPipeline(GstElement* pAudioSink);
    void failToOpen(EOpenFailure eWhy, const std::string& strDetail);
    void onMessage(GstMessage* pMessage);
    void onError(GstMessage* pMessage);
    void onElementMessage(GstMessage* pMessage);
    void onAsyncDone();
    void onPrerolled();
    void onLengthScanned(std::optional<double> length);
    void onMediaOpened(double dDuration);
    void onRebuilt();
    void onPlaying();
    void onEndOfStream();
    void onSoundOutput(bool bLost);

    void rebuild(GstElement* pAudioSink);
    void loseSoundOutput();
    void retrySoundOutput();
    void holdStill();
    double followClock(double dQueried);
    void seekTo(double dSeconds);
    void announce(EPlayState eState);
    void post(std::function<void()> event);

    std::string m_strPath;
    std::string m_strUri;
    EMedia m_eMedia = EMedia::Closed;
    EPlayState m_ePlayState = EPlayState::Ready;
    double m_dDuration = 0.0;
    double m_dLastPosition = 0.0;
    double m_dRate = 1.0;
    double m_dVolume = 0.5;
    bool m_bMute = false;
    bool m_bWantPlaying = false;
    bool m_bOutputLost = false;
    bool m_bOnSilentSink = false;        // a sink error moved playback to the silent sink
    std::optional<std::string> m_missingDecoder;  // caps a missing-plugin message named
    // A reading taken while playing and the pipeline clock's time then: the
    // clock carries it forward over a sink that reports late (see position()).
    struct SAnchor {
        double dPosition;
        double dClock;
    };
    std::optional<SAnchor> m_anchor;
    std::optional<double> m_dSeekTarget;  // until the seek lands
    CDeliveryGuard m_latest;  // superseded by each close: posted results of that file are dropped

    CAudioSinks m_sinks;  // one connection to the sound server for all the songs
    QTimer m_retryTimer;  // while on the silent sink: is the sound output back?
    std::unique_ptr<CGstPlayback> m_pPlayback;
    std::unique_ptr<CGstLengthScan> m_pScan;  // only while measuring
};
