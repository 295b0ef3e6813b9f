/*
 * Decides how windows present. The first Create call makes SDL's default renderer and checks it.
 * The renderer is kept when it is accelerated by a real GPU or already the software renderer;
 * otherwise it is swapped for SDL's software renderer. The outcome is stored in mWay so later
 * windows skip the check, and mAccelerated records what the check found. IsSoftwareGl matches
 * GL_RENDERER strings against names of processor-run rasterisers.
 */
#include "platform/sdl/SdlRendererChoice.h"

#include "platform/debug/DebugOutput.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace Platform {
namespace {

// The GL_RENDERER string of the renderer's current context, or empty.
std::string GlRendererName()
{
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up through SDL, with no GL header included; it reads whatever GL context is current
    // after SDL_CreateRenderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

} // namespace

bool IsSoftwareGl(const std::string& name)
{
    // Case-sensitive substring matches, so a name such as "llvmpipe (LLVM, 256 bits)" counts as
    // software.
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
        if (name.find(word) != std::string::npos)
            return true;
    }
    return false;
}

SDL_Renderer* SdlRendererChoice::Create(SDL_Window* window)
{
    // Vsync is not asked for: the main loop paces the frames.
    if (mWay == Way::Software)
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // A Default choice is already settled, so no check is made again and mAccelerated keeps the
    // first answer.
    if (renderer == nullptr || mWay == Way::Default)
        return renderer;

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string driver = info.name != nullptr ? info.name : "";
    // Only the OpenGL drivers ("opengl", "opengles2") are asked for GL_RENDERER; other drivers
    // leave gl empty, and IsSoftwareGl is then false.
    const std::string gl = std::strncmp(driver.c_str(), "opengl", 6) == 0 ? GlRendererName() : std::string();
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0 && !IsSoftwareGl(gl);
    mAccelerated = accelerated;
    // Keeping the default renderer here sets mWay to Default, so later windows take it without a
    // check.
    if (accelerated || driver == "software") {
        mWay = Way::Default;
        OutputDebugText("Presenting through SDL's " + driver + " renderer" + (gl.empty() ? "" : " (" + gl + ")")
                        + "\r\n");
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    // The window surface the software renderer draws into would otherwise be
    // emulated through the same software GL; read when the first surface is made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        OutputDebugText(std::string("SDL's software renderer failed (") + SDL_GetError() + "); presenting through "
                        + driver + "\r\n");
        mWay = Way::Default;
        // Falls back to the default renderer, unchecked; mAccelerated still holds the false from
        // the check.
        return SDL_CreateRenderer(window, -1, 0);
    }
    mWay = Way::Software;
    OutputDebugText("Presenting through SDL's software renderer: the " + driver + " renderer"
                    + (gl.empty() ? "" : " (" + gl + ")") + " is not accelerated\r\n");
    return renderer;
}

} // namespace Platform
