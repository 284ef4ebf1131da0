// SPDX-License-Identifier: MIT
// Which renderer a windowed hardware device draws with. An accelerated renderer whose GL
// is itself a software rasteriser (Mesa's llvmpipe, softpipe or swrast, as in a virtual
// machine or under Xvfb) spends far more CPU on a frame than our own software rasteriser
// does, so there the device draws into a surface of its own and shows it in the window
// (in the window's surface, or where the video driver has no framebuffer of its own, as
// Wayland's, through a streaming texture of a renderer of the window; only where neither can
// be had does the GL draw after all). A user picks another through an environment
// variable that the program names (the platform's options): "gl" keeps the GL path all the
// same, "software" never tries it.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

enum class RendererChoice {
  Automatic,  // the accelerated renderer, unless its GL is a software rasteriser
  Gl,         // the variable says gl: the accelerated renderer whatever it is
  Software,   // the variable says software: our own software rasteriser
};
// What the environment variable of that name picks (Automatic for none, or an empty name);
// a value that is neither is said once, and ignored.
RendererChoice ChosenRenderer(const std::string& variable);
// True for the GL_RENDERER strings of GLs that draw on the CPU (llvmpipe, softpipe, swrast,
// a software rasteriser).
bool IsSoftwareGlRenderer(const char* glRenderer);
// True when the renderer is a GL one whose GL draws on the CPU.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer);

}  // namespace platform::sdl
