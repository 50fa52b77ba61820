// bare_window: the least a Qt Widgets program does to show a painted window
// (a gradient, so that first_frame_probe sees it painted). The yardstick for
// the programs' first frame.

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

class GradientWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0.0, Qt::darkBlue);
        gradient.setColorAt(1.0, Qt::yellow);
        painter.fillRect(rect(), gradient);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GradientWidget window;
    window.resize(640, 480);
    window.show();
    return app.exec();
}
