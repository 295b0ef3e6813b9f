/*
 * Records each address under a lock and answers each call from the front of the script, using up
 * one answer per call.
 */
#include "platform/headless/HeadlessShell.h"

namespace Platform {

bool HeadlessShell::OpenUrl(const std::string& url)
{
    std::lock_guard<std::mutex> hold(mLock);
    // The address is recorded before the answer is chosen, so refused launches also appear; an
    // empty script answers true.
    mUrls.push_back(url);
    if (mScript.empty())
        return true;
    bool ok = mScript.front();
    mScript.pop_front();
    return ok;
}

void HeadlessShell::ScriptResult(bool ok)
{
    std::lock_guard<std::mutex> hold(mLock);
    mScript.push_back(ok);
}

std::vector<std::string> HeadlessShell::GetOpenedUrls()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mUrls;
}

void HeadlessShell::ClearRecords()
{
    std::lock_guard<std::mutex> hold(mLock);
    mUrls.clear();
}

} // namespace Platform
