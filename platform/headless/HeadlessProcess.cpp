/*
 * Stands in for the process service: every getter, setter and recorder takes one mutex, so program
 * threads and the test can call at once. The command line is rebuilt from the program path and
 * arguments on each call. Exit stores its code and then throws HeadlessExit, so the program's call
 * never returns. The test reads the code either from the exception or from GetExitCode.
 */
#include "platform/headless/HeadlessProcess.h"

namespace Platform {

HeadlessExit::HeadlessExit(int code)
    : std::runtime_error("the program called Exit(" + std::to_string(code) + ")")
    , mCode(code)
{
}

std::string HeadlessProcess::GetModuleFileName()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mProgramPath;
}

std::string HeadlessProcess::GetCommandLine()
{
    std::lock_guard<std::mutex> hold(mLock);
    return BuildCommandLine(mProgramPath, mArguments);
}

bool HeadlessProcess::AreRuntimesPresent()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRuntimesPresent;
}

void HeadlessProcess::TellStarter(const std::string& line)
{
    std::lock_guard<std::mutex> hold(mLock);
    mToldLines.push_back(line);
}

void HeadlessProcess::PlaySystemSound(const std::string& path)
{
    std::lock_guard<std::mutex> hold(mLock);
    mSounds.push_back(path);
}

void HeadlessProcess::Exit(int code)
{
    {
        // The code is stored before the throw, so GetExitCode already has it when the test catches
        // the exception.
        std::lock_guard<std::mutex> hold(mLock);
        mExitCode = code;
    }
    throw HeadlessExit(code);
}

void HeadlessProcess::SetProgramPath(const std::string& path)
{
    std::lock_guard<std::mutex> hold(mLock);
    mProgramPath = path;
}

void HeadlessProcess::SetArguments(const std::vector<std::string>& arguments)
{
    std::lock_guard<std::mutex> hold(mLock);
    mArguments = arguments;
}

void HeadlessProcess::SetRuntimesPresent(bool present)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRuntimesPresent = present;
}

std::vector<std::string> HeadlessProcess::GetPlayedSounds()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mSounds;
}

std::vector<std::string> HeadlessProcess::GetToldLines()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mToldLines;
}

void HeadlessProcess::ClearRecords()
{
    std::lock_guard<std::mutex> hold(mLock);
    mSounds.clear();
    mToldLines.clear();
}

std::optional<int> HeadlessProcess::GetExitCode()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mExitCode;
}

} // namespace Platform
