// The drawing operations of Game: fixed-function OpenGL in immediate mode,
// the whole board sent afresh every frame.
#include "game/Game.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

using Colour = GLfloat[4];

// Indexed directly by colour index; entry 0 is never selected.
const Colour materialAmbient[6] = {
    {0.0f, 1.0f, 0.0f, 1.0f}, {0.3f, 1.0f, 0.0f, 1.0f}, {0.7f, 0.0f, 0.2f, 1.0f},
    {0.2f, 1.0f, 0.4f, 1.0f}, {0.5f, 0.2f, 0.3f, 1.0f}, {0.3f, 0.5f, 0.3f, 1.0f},
};
// Components may exceed 1, as the green of 1.5 does: OpenGL clamps the lit result, not the
// material.
const Colour materialDiffuse[6] = {
    {0.5f, 0.5f, 0.0f, 1.0f}, {0.5f, 1.5f, 0.0f, 1.0f}, {0.7f, 0.5f, 0.3f, 1.0f},
    {0.5f, 0.5f, 0.2f, 1.0f}, {0.5f, 0.1f, 0.5f, 1.0f}, {0.1f, 0.5f, 0.5f, 1.0f},
};
const Colour emptyAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
const Colour emptyDiffuse = {0.3f, 0.3f, 0.3f, 1.0f};
const Colour panelColour = {0.15f, 0.15f, 0.15f, 1.0f};

// Half a cube's edge. Cubes are 0.8 wide on positions 1 apart, which leaves a gap of 0.2 between
// neighbours.
constexpr GLfloat HALF = 0.4f;

// A face of the cube around a board position: its normal, then its corners
// as the signs of their offsets from the centre, in the order they are sent.
struct Face {
    GLfloat normal[3];
    GLfloat corners[4][3];
};

// Corners run counterclockwise seen from outside, so each face is front-facing in OpenGL's default
// winding. Keep that order when editing a row.
const Face cubeFaces[6] = {
    {{0, 0, 1}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},       // front
    {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},  // back
    {{0, 1, 0}, {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}},       // top
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},  // bottom
    {{1, 0, 0}, {{1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}}},       // right
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},  // left
};
const Face& frontFace = cubeFaces[0];

void setMaterial(const Colour& ambient, const Colour& diffuse)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}

// Must be called between glBegin and glEnd. The one normal set here applies to all four corners,
// which is what lights the face evenly.
void sendFace(const Face& face, GLfloat x, GLfloat y)
{
    glNormal3fv(face.normal);
    for (const GLfloat* corner : face.corners)
        glVertex3f(x + corner[0] * HALF, y + corner[1] * HALF, corner[2] * HALF);
}

void drawCube(GLfloat x, GLfloat y)
{
    glBegin(GL_QUADS);
    for (const Face& face : cubeFaces)
        sendFace(face, x, y);
    glEnd();
}

// Reuses the front face's corners as a closed line, so an outline lies at z = 0.4, level with the
// cubes' fronts, and is lit by the same normal.
void drawOutline(GLfloat x, GLfloat y)
{
    glBegin(GL_LINE_LOOP);
    sendFace(frontFace, x, y);
    glEnd();
}

// The panel lies at z = -0.6, behind the cubes' backs at -0.4. Its corners run clockwise from the
// viewer, so it is visible only while face culling stays off.
void drawPanel()
{
    setMaterial(panelColour, panelColour);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-0.6f, -0.6f, -0.6f);
    glVertex3f(-0.6f, 34.6f, -0.6f);
    glVertex3f(14.6f, 34.6f, -0.6f);
    glVertex3f(14.6f, -0.6f, -0.6f);
    glEnd();
}

}  // namespace

void Game::setProjection(float aspect) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The angle is vertical. At the panel's distance of 90.6 it spans 2 * 90.6 * tan(11°), about
    // 35.2 units, just the panel's height from -0.6 to 34.6.
    gluPerspective(22.0, static_cast<double>(aspect), 1.0, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.0f);
}

void Game::draw(int /*frameCount*/) const
{
    // These translations multiply the current matrix, so the modelview must hold the identity on
    // entry, as scene::beginFrame leaves it; otherwise the offsets would add up from frame to
    // frame.
    glTranslatef(0.0f, 0.0f, -90.0f);
    // Brings the panel's middle, (7, 17), onto the line of sight.
    glTranslatef(-7.0f, -17.0f, 0.0f);
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        const int16_t hint = columnHint(x);
        for (int y = 0; y < BOARD_HEIGHT; ++y) {
            const int16_t shown = viewCellAt(x, y);
            // A nonzero cell indexes the six-entry material tables directly, so it must lie in
            // 1..5; the same holds for hint.
            if (shown != 0) {
                setMaterial(materialAmbient[shown], materialDiffuse[shown]);
                drawCube(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
            } else {
                if (hint != 0)
                    setMaterial(materialAmbient[hint], materialDiffuse[hint]);
                else
                    setMaterial(emptyAmbient, emptyDiffuse);
                drawOutline(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
            }
        }
    }
    // Drawing the panel last works because the depth test keeps the nearer cubes and outlines.
    drawPanel();
}
