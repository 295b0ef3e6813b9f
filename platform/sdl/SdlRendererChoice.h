// The renderer a window presents through. With a GPU that is SDL's default
// (accelerated) renderer. Without one, SDL's default is OpenGL on a software
// rasteriser, which costs several times more per frame than SDL's own
// software renderer drawing into the window's shared-memory surface, so that
// one is taken instead; both scale with the same filter, so the picture and
// the black bars of full screen stay the same. The choice is written to the
// debug output.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace Platform {

// Whether an OpenGL renderer name (GL_RENDERER) is one of the rasterisers
// that run on the processor (Mesa's llvmpipe and softpipe, and the like).
bool IsSoftwareGl(const std::string& name);

class SdlRendererChoice {
public:
    // A renderer for the window, or null when SDL can make none.
    SDL_Renderer* Create(SDL_Window* window);

    // Learnt with the first renderer made.
    bool Known() const { return mWay != Way::Unknown; }
    // SDL's default renderer draws on a graphics card.
    bool Accelerated() const { return mAccelerated; }

private:
    enum class Way { Unknown, Default, Software };
    Way mWay = Way::Unknown; // learnt from the first window, kept for the others
    bool mAccelerated = false;
};

} // namespace Platform
