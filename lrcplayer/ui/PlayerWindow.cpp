/*
 * The main window builds a gradient backdrop holding the waveform lane, the word strip, the lyric
 * table and the transport bar, plus status labels. It wires the session, document, player and
 * analyzer signals to its show methods, and the views' gestures to session calls. While playing, a
 * frame timer calls showFrame, which moves the heard row, the playhead, the words and the clock. A
 * single-shot timer adds a wake-up for a line that starts between frames. Questions and messages
 * go through a replaceable PlayerPrompts.
 */
#include "lrcplayer/ui/PlayerWindow.h"

#include "lrcplayer/analysis/PeakPyramid.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/ui/LyricDelegate.h"
#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/PlayerPrompts.h"
#include "lrcplayer/ui/TransportBar.h"
#include "lrcplayer/ui/WaveformLane.h"
#include "lrcplayer/ui/WordStrip.h"
#include "platform/CodePage.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char* const kProgramTitle = "Sonvale同步LRC歌词播放器";
constexpr int kPanelMargin = 10;
constexpr int kPanelSpacing = 8;
constexpr QSize kInitialSize(900, 640);

// The window's background: light blue above, lavender below.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient gradient(0, 0, width() / 3.0, height());
        gradient.setColorAt(0, look::kBackgroundTop);
        gradient.setColorAt(1, look::kBackgroundBottom);
        p.fillRect(rect(), gradient);
    }
};

QString FileName(const std::string& path)
{
    return QFileInfo(BytesToQString(path)).fileName();
}

}  // namespace

PlayerWindow::PlayerWindow(QWidget* parent) : QMainWindow(parent), m_prompts(std::make_unique<DialogPrompts>())
{
    setObjectName(QStringLiteral("playerWindow"));
    resize(kInitialSize);
    // Precise timers keep frames and line starts close to their millisecond targets.
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(kFrameMs);
    m_lineStartTimer.setTimerType(Qt::PreciseTimer);
    // Single shot: scheduleLineStart arms it anew for each coming line.
    m_lineStartTimer.setSingleShot(true);
    // This order matters. The status bar's showFrame needs the model, lane and transport from
    // buildCentral, and connectSession needs the model, lane and sound label made before it.
    buildCentral();
    buildMenus();
    buildStatusBar();
    connectSession();
    connectViews();
    updateTitle();
    updateEditActions();
    updateWordActions();
}

// The session, a member, goes before the window's children: the widgets that
// read it go first, and nothing it says on its way out reaches the window.
PlayerWindow::~PlayerWindow()
{
    // disconnect(this) cuts every connection from that sender to the window, including the undo
    // stack's cleanChanged lambda.
    for (QObject* sender : std::initializer_list<QObject*>{&m_session, &m_session.document(),
                                                           m_session.document().undoStack(), &m_session.player(),
                                                           &m_session.analyzer()})
        sender->disconnect(this);
    m_frameTimer.stop();
    m_lineStartTimer.stop();
    // The backdrop and its widgets are deleted here, at the end of the destructor body, while the
    // member session still exists.
    std::unique_ptr<QWidget> shown(takeCentralWidget());
}

// The replacement is used by every later prompt, so a test can answer in code.
void PlayerWindow::setPrompts(std::unique_ptr<PlayerPrompts> prompts) { m_prompts = std::move(prompts); }

void PlayerWindow::buildCentral()
{
    auto* backdrop = new Backdrop(this);
    m_lane = new WaveformLane(m_session, backdrop);
    m_view = new QTableView(backdrop);
    // The model is parented to the view, so it is deleted with it.
    m_model = new LyricTableModel(m_session.document(), m_view);
    m_view->setObjectName(QStringLiteral("lyricView"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new LyricDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a double-click opens the editor. Keys never start an edit.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height: the font height plus 12 px.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 12);
    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionResizeMode(LyricTableModel::NumberColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LyricTableModel::TimeColumn, QHeaderView::ResizeToContents);
    // The number and time columns fit their contents, and the text column takes the rest.
    header->setSectionResizeMode(LyricTableModel::TextColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    m_transport = new TransportBar(backdrop);

    auto* column = new QVBoxLayout(backdrop);
    column->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    column->setSpacing(kPanelSpacing);
    column->addWidget(m_lane);
    column->addWidget(buildWordStrip(backdrop));
    // Stretch 1 gives the table all spare height.
    column->addWidget(m_view, 1);
    column->addWidget(m_transport);
    setCentralWidget(backdrop);
    // The table starts with the keyboard focus.
    m_view->setFocus();
}

void PlayerWindow::buildStatusBar()
{
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        // Permanent widgets sit at the right of the status bar, in the order they are made.
        statusBar()->addPermanentWidget(l);
        return l;
    };
    m_soundLabel = label("soundStatus");
    m_backwardLabel = label("backwardStatus");
    m_analysisLabel = label("analysisStatus");
    m_speedLabel = label("speedStatus");
    m_positionLabel = label("positionStatus");
    m_soundLabel->setText(QStringLiteral("声音输出已断开，静音播放中"));
    m_soundLabel->setStyleSheet(QStringLiteral("color: rgb(210, 30, 40);"));
    // Hidden until the player reports that sound output was lost.
    m_soundLabel->hide();
    m_backwardLabel->setStyleSheet(QStringLiteral("color: rgb(210, 30, 40);"));
    m_backwardLabel->hide();
    // The speed and clock show their values before any signal arrives.
    showSpeed(m_session.speed());
    showFrame();
}

void PlayerWindow::connectSession()
{
    LrcDocument& document = m_session.document();
    CGstPlayer& player = m_session.player();
    SongAnalyzer& analyzer = m_session.analyzer();
    connect(&m_session, &PlayerSession::selectionChanged, this, &PlayerWindow::showSelection);
    connect(&m_session, &PlayerSession::speedChanged, this, &PlayerWindow::showSpeed);
    // The frame timer runs only while playing, so a seek draws a frame itself, even when paused.
    connect(&m_session, &PlayerSession::positionJumped, this, [this](int ms) {
        m_lane->bringIntoView(ms);
        showFrame();
    });
    // The session connected to the document's reset before the model did, so its selection is
    // shown before the model resets. That reset clears the view's selection, so it is shown again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showSelection(m_session.selectedRow()); });
    // Edited rows may change the heard row and the lane even while paused.
    connect(&document, &LrcDocument::rowsChanged, this, [this] {
        showFrame();
        m_lane->update();
    });
    connect(&document, &LrcDocument::reset, this, &PlayerWindow::updateEditActions);
    connect(&document, &LrcDocument::offsetChanged, this, &PlayerWindow::updateEditActions);
    connect(&document, &LrcDocument::backwardCountChanged, this, &PlayerWindow::showBackwardCount);
    connect(&document, &LrcDocument::pathChanged, this, &PlayerWindow::updateTitle);
    // windowModified fills the title's "[*]" mark.
    connect(document.undoStack(), &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });

    connect(&player, &CGstPlayer::opened, this, &PlayerWindow::OnSongOpened);
    connect(&player, &CGstPlayer::openFailed, this, &PlayerWindow::OnSongFailed);
    connect(&player, &CGstPlayer::playStateChanged, this, &PlayerWindow::showPlayState);
    connect(&player, &CGstPlayer::soundOutputLost, m_soundLabel, &QWidget::show);
    connect(&player, &CGstPlayer::soundOutputRestored, m_soundLabel, &QWidget::hide);
    // After the player reports a playback failure, the user sees one error message.
    connect(&player, &CGstPlayer::playbackFailed, this,
            [this] { m_prompts->showError(this, QStringLiteral("播放出错，歌曲已关闭。")); });
    connect(&analyzer, &SongAnalyzer::peaksGrew, this, &PlayerWindow::showAnalysis);
    connect(&analyzer, &SongAnalyzer::finished, this, &PlayerWindow::showAnalysisDone);

    connect(&m_frameTimer, &QTimer::timeout, this, &PlayerWindow::showFrame);
    connect(&m_lineStartTimer, &QTimer::timeout, this, &PlayerWindow::showFrame);
    connectWords();
}

void PlayerWindow::connectViews()
{
    // A row chosen in the view becomes the session's selection. The session emits only if the row
    // changed, and showSelection sets the current index only if it differs, so this never loops.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) m_session.selectRow(current.row());
            });
    connect(m_lane, &WaveformLane::seekRequested, &m_session, &PlayerSession::seekMs);
    connect(m_lane, &WaveformLane::rowPicked, &m_session, &PlayerSession::selectRow);
    connect(m_lane, &WaveformLane::markerMoved, &m_session, &PlayerSession::moveLine);
    connect(m_transport, &TransportBar::playPauseClicked, &m_session, &PlayerSession::togglePlay);
    connect(m_transport, &TransportBar::seekRequested, &m_session, &PlayerSession::seekMs);
    connect(m_transport, &TransportBar::speedChosen, &m_session, &PlayerSession::setSpeed);
}

void PlayerWindow::showSelection(int row)
{
    m_lane->setSelectedRow(row);
    if (row < 0) {
        m_view->selectionModel()->clear();
        return;
    }
    // The lane scrolls to the line's heard time.
    m_lane->bringIntoView(m_session.heardMs(row));
    const QModelIndex index = m_model->index(row, LyricTableModel::TextColumn);
    if (m_view->currentIndex() != index)
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

// One display frame: the heard line, the playhead and the clock follow the
// position the player hears.
void PlayerWindow::showFrame()
{
    const int position = m_session.positionMs();
    const bool playing = m_session.player().playState() == CGstPlayer::EPlayState::Playing;
    const int heard = m_session.heardRowAt(position);
    if (heard != m_model->heardRow()) {
        m_model->setHeardRow(heard);
        // The table follows the heard row only while playing, so browsing while paused is not
        // pulled away.
        if (playing && heard >= 0) m_view->scrollTo(m_model->index(heard, 0));
    }
    m_lane->setPlayhead(position, playing);
    showWordsAt(position);
    m_transport->showPosition(position, m_durationMs);
    m_positionLabel->setText(PositionText(position) + QStringLiteral(" / ") + PositionText(m_durationMs));
    // A line start is armed only while playing.
    if (playing) scheduleLineStart(position);
}

// A line that begins before the next frame gets its own wake-up, so the
// highlight changes as the line is heard rather than up to a frame later.
void PlayerWindow::scheduleLineStart(int positionMs)
{
    // When no row is heard (-1), the next line is row 0.
    const int next = m_model->heardRow() + 1;
    if (next >= m_session.document().rowCount()) return;
    const double untilMs = (m_session.heardMs(next) - positionMs) / m_session.speed();
    // ceil keeps the wake-up from coming before the line. A line already passed fires at 0 ms.
    if (untilMs < kFrameMs) m_lineStartTimer.start(std::max(0, int(std::ceil(untilMs))));
}

void PlayerWindow::showPlayState(CGstPlayer::EPlayState state)
{
    const bool playing = state == CGstPlayer::EPlayState::Playing;
    m_transport->showPlaying(playing);
    // Paused or stopped, the frame timer halts, and the one frame below paints that state.
    if (playing) m_frameTimer.start();
    else m_frameTimer.stop();
    showFrame();
}

void PlayerWindow::showAnalysis(qint64 sampleCount)
{
    // Once the analysis is done, showAnalysisDone owns the lane and label, and late progress is
    // ignored.
    if (m_session.analyzer().isDone()) return;
    m_lane->setPeaks(m_session.analyzer().peaks());
    // The expected samples are the duration in seconds times kAnalysisRate. With no duration yet,
    // only the bare text shows.
    const double total = m_durationMs / 1000.0 * kAnalysisRate;
    if (total <= 0) {
        m_analysisLabel->setText(QStringLiteral("分析中..."));
        return;
    }
    // Capped at 99, so progress never reads 100% before the finished signal.
    const int percent = std::min(99, int(100.0 * double(sampleCount) / total));
    m_analysisLabel->setText(QStringLiteral("分析中 %1%").arg(percent));
}

void PlayerWindow::showAnalysisDone(bool ok, const QString& error)
{
    m_lane->setPeaks(m_session.analyzer().peaks());
    // The analysis supplies the duration only when the player gave none.
    if (m_durationMs == 0) {
        m_durationMs = int(m_session.analyzer().durationMs());
        m_lane->setDurationMs(m_durationMs);
    }
    m_analysisLabel->setText(ok ? QStringLiteral("分析完成") : QStringLiteral("无法分析歌曲: %1").arg(error));
}

void PlayerWindow::showBackwardCount(int count)
{
    m_backwardLabel->setText(QStringLiteral("%1 行时间倒序").arg(count));
    // The count is hidden when no line goes backwards.
    m_backwardLabel->setVisible(count > 0);
}

void PlayerWindow::showSpeed(double speed)
{
    m_transport->showSpeed(speed);
    m_speedLabel->setText(QStringLiteral("速度 %1×").arg(speed));
}

// "Sonvale同步LRC歌词播放器 - SONG", with a mark while there are unsaved edits.
void PlayerWindow::updateTitle()
{
    // The song's name is preferred, then the LRC's.
    QString name = FileName(m_session.songPath());
    if (name.isEmpty()) name = FileName(m_session.document().path());
    QString title = QString::fromUtf8(kProgramTitle);
    if (!name.isEmpty()) title += QStringLiteral(" - ") + name;
    setWindowTitle(title + QStringLiteral("[*]"));
}

void PlayerWindow::updateEditActions()
{
    LrcDocument& document = m_session.document();
    // Bake is enabled only when the file has an offset that is not zero.
    m_bakeAction->setEnabled(document.hasOffset() && document.offsetMs() != 0);
    showBackwardCount(document.backwardCount());
}

void PlayerWindow::closeEvent(QCloseEvent* event)
{
    // If SettleUnsaved returns false, the close is refused and the window stays open.
    if (!SettleUnsaved()) {
        event->ignore();
        return;
    }
    // Playback stops before the window is allowed to close.
    m_session.player().stop();
    event->accept();
}
