#pragma once
// The dialog's side of the media player control (control 1001): its operations
// by dispatch id. The sub-objects controls and currentMedia are fetched for each
// use and released right after it. A call that fails answers nothing
// (std::nullopt); the handler that made it ends there, as after an exception.

#include "platform/Controls.h"

#include <optional>
#include <string>

class CWMPControls {
public:
    explicit CWMPControls(std::shared_ptr<IDispatch> dispatch) : m_dispatch(std::move(dispatch)) {}
    void play();
    void stop();
    void pause();
    double get_currentPosition();
    void put_currentPosition(double seconds);

private:
    std::shared_ptr<IDispatch> m_dispatch;
};

class CWMPMedia {
public:
    explicit CWMPMedia(std::shared_ptr<IDispatch> dispatch) : m_dispatch(std::move(dispatch)) {}
    // Nothing while no media is open (there is no current media to ask).
    std::optional<double> get_duration();

private:
    std::shared_ptr<IDispatch> m_dispatch;
};

class CWMPPlayer4 : public CHostWnd {
public:
    void put_URL(const std::string& url);
    CWMPControls get_controls();
    CWMPMedia get_currentMedia();
};
