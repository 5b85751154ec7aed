#pragma once

#include <string>

// The OpenGL state that lasts for the life of the window, and the report of
// the implementation. Both need a current context.
namespace scene {

// Culling off, depth test, smooth shading, the two lights, polygon smoothing
// and the black clear colour.
void setUpLastingState();

// The "OpenGl Info" text for the given strings; a null string shows as empty.
std::string infoText(const char* vendor, const char* renderer, const char* extensions);

// infoText for the current context's vendor, renderer and extensions.
std::string implementationInfo();

// Clears colour and depth and loads the identity into the modelview matrix.
void beginFrame();

}  // namespace scene
