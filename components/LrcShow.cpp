/*
 * Forwards each lyric display request to the hosted component as a dispatch method call, passing
 * any string argument unchanged.
 */
#include "components/LrcShow.h"

#include "components/LrcShowIds.h"

void CLrcShow::ShowClock(const std::string& text)
{
    InvokeHelper(lrcshow::ShowClock, InvokeKind::Method, {text});
}

void CLrcShow::ResetDisplay() { InvokeHelper(lrcshow::ResetDisplay, InvokeKind::Method); }

void CLrcShow::LoadLrcFile(const std::string& path)
{
    InvokeHelper(lrcshow::LoadLrcFile, InvokeKind::Method, {path});
}
