/*
 * Sets the OpenGL state that outlives a frame, prepares each new frame, and formats a report on
 * the implementation. The lasting state is set once on a context; beginFrame then comes before
 * each drawing, which builds on the matrix it resets.
 */
#include "view/Scene.h"

#include <GL/gl.h>

namespace scene {

namespace {

// The final 0 makes the light directional: only the direction counts, so translating the modelview
// matrix does not move it.
const GLfloat light0Position[4] = {-50.0f, 50.0f, 50.0f, 0.0f};
const GLfloat light1Position[4] = {50.0f, 50.0f, 50.0f, 0.0f};
const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};

const char* orEmpty(const char* text)
{
    // glGetString returns null on an error, and appending a null pointer to a std::string is
    // undefined.
    return text ? text : "";
}

const char* glText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

}  // namespace

void setUpLastingState()
{
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glLightfv(GL_LIGHT0, GL_POSITION, light0Position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
    // Unlike light 0, light 1 has a black diffuse colour by default and would add nothing without
    // this.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POLYGON_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

std::string infoText(const char* vendor, const char* renderer, const char* extensions)
{
    return std::string("GL_VENDOR       :  ") + orEmpty(vendor) + "\n" +
           "GL_RENDERER     :  " + orEmpty(renderer) + "\n" +
           "GL_EXTENSIONS   :  " + orEmpty(extensions) + "\n";
}

std::string implementationInfo()
{
    const char* vendor = glText(GL_VENDOR);
    const char* renderer = glText(GL_RENDERER);
    const char* extensions = glText(GL_EXTENSIONS);
    return infoText(vendor, renderer, extensions);
}

void beginFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace scene
