/*
 * Settles two questions about the renderer: what the user asked for in an environment variable,
 * and whether a GL renderer draws on the CPU. The second goes from the SDL renderer's name through
 * the current GL context to glGetString, whose answer is matched against known names. A step that
 * fails ends in false, so a renderer that can't be questioned counts as not software.
 */
#include "platform/sdl/graphics/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/text/messages.h"

namespace platform::sdl {

bool IsSoftwareGlRenderer(const char* glRenderer) {
  if (glRenderer == nullptr) return false;
  std::string lower(glRenderer);
  // tolower is undefined for negative values, so a char goes through unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                           "software rasteriser"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

RendererChoice ChosenRenderer(const std::string& variable) {
  // A variable set to an empty string counts as unset. The comparisons below heed case, so "GL" is
  // warned about and ignored.
  const char* value = variable.empty() ? nullptr : std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') return RendererChoice::Automatic;
  if (std::strcmp(value, "gl") == 0) return RendererChoice::Gl;
  if (std::strcmp(value, "software") == 0) return RendererChoice::Software;
  static bool warned = false;
  if (!warned) {
    warned = true;
    TellUser(variable + "=" + value + " is neither gl nor software; ignored");
  }
  return RendererChoice::Automatic;
}

bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Six characters compared, so "opengles2" passes as well as "opengl".
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return false;  // not a GL renderer: nothing to ask
  }
  // The GL renderers leave their context current once they are made.
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  return IsSoftwareGlRenderer(reinterpret_cast<const char*>(getString(GL_RENDERER)));
}

}  // namespace platform::sdl
