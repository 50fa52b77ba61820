#pragma once
// Start-up work that needs no window, done on threads of its own while the
// main thread connects to the display and builds the window: fontconfig reads
// its configuration (the first text measured would wait for it), and the
// program's own PNG images are decoded. The main thread takes each image when
// it needs it, waiting only if it is not decoded yet.

#include <QImage>
#include <QString>

#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CStartWarmup {
public:
    CStartWarmup() = default;
    ~CStartWarmup();
    CStartWarmup(const CStartWarmup&) = delete;
    CStartWarmup& operator=(const CStartWarmup&) = delete;

    // Starts, once, fontconfig on a thread and the images on another, in
    // the order given (the one needed first, first).
    void Begin(std::vector<QString> paths);
    // The image at `path`: the one decoded ahead, once, else decoded here.
    QImage Take(const QString& path);
    // An image decoded ahead that will not be asked for is let go.
    void Forget(const QString& path);

private:
    std::mutex m_mutex;
    std::map<QString, std::future<QImage>> m_ahead;
    std::thread m_fonts;
    std::thread m_images;
};

// The program's own warm-up: from main(), before the QApplication.
void WarmUpInBackground(std::vector<QString> paths);
// A PNG of the program's: from the warm-up when it decoded it.
QImage ReadPngImage(const QString& path);
void ForgetWarmedImage(const QString& path);
