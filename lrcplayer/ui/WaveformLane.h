#pragma once
// The waveform lane: the song's peaks as far as the analysis has come, each
// line's start as a numbered marker, and the playhead. A click seeks, a drag of
// a marker moves its line (one edit, on release), Ctrl+wheel zooms about the
// pointer, the wheel scrolls. Times are heard times (PlayerSession.h).

#include <QWidget>

#include <memory>
#include <vector>

class PeakPyramid;
class PlayerSession;

class WaveformLane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkerStripHeight = 18;
    static constexpr int kMarkerGrabPixels = 5;

    explicit WaveformLane(PlayerSession& session, QWidget* parent = nullptr);

    void setPeaks(std::shared_ptr<const PeakPyramid> peaks);
    void setDurationMs(qint64 durationMs);
    qint64 durationMs() const { return m_durationMs; }
    // The playhead; with follow, the view pages along when it nears the edge.
    void setPlayhead(int ms, bool follow);
    void setSelectedRow(int row);
    // Scrolls, if need be, so that a time is in view.
    void bringIntoView(int ms);
    // Lines whose snap was weak (LrcContent tag indexes): their flags are
    // marked until the next snap-all or song.
    void setWeakSnapTags(std::vector<int> tags);
    bool isWeakSnapRow(int row) const;
    // Where lines are proposed to go (LrcContent tags, heard times): each
    // drawn as a ghost of its marker there, an arrow from the marker to it,
    // until they are set again (empty once applied or dismissed).
    struct ProposedPlace {
        int tag;
        int heardMs;
    };
    void setProposedPlaces(std::vector<ProposedPlace> places);
    const std::vector<ProposedPlace>& proposedPlaces() const { return m_proposed; }

    void zoomIn() { zoomBy(0.5, width() / 2.0); }
    void zoomOut() { zoomBy(2.0, width() / 2.0); }
    double msPerPixel() const { return m_msPerPixel; }
    double leftMs() const { return m_leftMs; }
    // Where a heard time is drawn, and the time under a column.
    double xOfMs(double ms) const { return (ms - m_leftMs) / m_msPerPixel; }
    double msAtX(double x) const { return m_leftMs + x * m_msPerPixel; }

    QSize sizeHint() const override { return {800, 130}; }

signals:
    void seekRequested(int ms);
    void rowPicked(int row);
    void markerMoved(int row, int heardMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintWave(QPainter& p, const QRect& area) const;
    void paintHeardSpan(QPainter& p, const QRect& area) const;
    void paintSeconds(QPainter& p, const QRect& area) const;
    void paintMarkers(QPainter& p) const;
    void paintMarker(QPainter& p, int row, double ms) const;
    void paintProposedPlace(QPainter& p, const ProposedPlace& place) const;
    QFont flagFont() const;
    int markerAt(QPointF pos) const;
    void zoomBy(double factor, double anchorX);
    void scrollTo(double leftMs);

    PlayerSession& m_session;
    std::shared_ptr<const PeakPyramid> m_peaks;
    qint64 m_durationMs = 0;
    double m_msPerPixel = 10.0;
    double m_leftMs = 0.0;
    int m_playheadMs = 0;
    int m_selectedRow = -1;
    std::vector<int> m_weakSnapTags;  // sorted
    std::vector<ProposedPlace> m_proposed;
    int m_dragRow = -1;   // the marker being dragged
    int m_dragMs = 0;     // where it would land
    bool m_dragMoved = false;
};
