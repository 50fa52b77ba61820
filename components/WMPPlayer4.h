#pragma once
// The dialog's side of the media player control (control 1001): its operations
// by dispatch id. The sub-objects controls and currentMedia are fetched for each
// use and released right after it.

#include "platform/Controls.h"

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
    double get_duration();

private:
    std::shared_ptr<IDispatch> m_dispatch;
};

class CWMPPlayer4 : public CHostWnd {
public:
    void put_URL(const std::string& url);
    CWMPControls get_controls();
    CWMPMedia get_currentMedia();
};
