#pragma once
// The lyric display's window: the running clock on top, the lyric lines below
// in time order, the line being sung in its own color and kept in view.

#include "components/vistrel/LrcTimedLines.h"
#include "components/vistrel/LrcShowLook.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class CLrcShowView : public QWidget {
public:
    CLrcShowView(QWidget* pParent, const LrcShowLook& look);

    void ShowClock(const QString& text, int clockMs);
    void ShowLyrics(std::vector<LrcLine> lines);
    void Reset();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateCurrentLine();
    void PaintLyrics(QPainter& painter, const QRect& area) const;

    LrcShowLook m_look;
    QString m_clockText;
    int m_clockMs = -1;
    std::vector<LrcLine> m_lines;
    QStringList m_texts;  // m_lines' texts as shown
    int m_currentLine = -1;
};
