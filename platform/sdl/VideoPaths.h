#pragma once

#include <SDL_video.h>

#include <memory>
#include <string>

#include "platform/sdl/SdlVideo.h"

// The two ways of showing the page in the window (SdlVideo.h). Each takes over `window`.
namespace peklar {

// The window surface, whose pixels are 32 bits in `packing`.
std::unique_ptr<SdlVideo> MakeSurfaceVideo(SDL_Window* window, PixelPacking packing);
// SDL's renderer; nothing, with the reason, when it cannot be had (the window is destroyed).
std::unique_ptr<SdlVideo> MakeRendererVideo(SDL_Window* window, std::string& whyNot);

}  // namespace peklar
