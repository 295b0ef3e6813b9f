/*
 * Backs the process service with Linux facilities: the program path read from the /proc/self/exe
 * link, a command line rebuilt from it and the stored arguments, lines to standard error, and exit
 * through std::exit.
 */
#include "platform/process/SystemProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Platform {

SystemProcess::SystemProcess(std::vector<std::string> arguments)
    : mArguments(std::move(arguments))
{
}

std::string SystemProcess::GetModuleFileName()
{
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when the link cannot be read.
    return ec ? std::string() : program.string();
}

std::string SystemProcess::GetCommandLine()
{
    return BuildCommandLine(GetModuleFileName(), mArguments);
}

void SystemProcess::TellStarter(const std::string& line)
{
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

void SystemProcess::Exit(int code)
{
    std::exit(code);
}

} // namespace Platform
