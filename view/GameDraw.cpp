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
const Colour materialDiffuse[6] = {
    {0.5f, 0.5f, 0.0f, 1.0f}, {0.5f, 1.5f, 0.0f, 1.0f}, {0.7f, 0.5f, 0.3f, 1.0f},
    {0.5f, 0.5f, 0.2f, 1.0f}, {0.5f, 0.1f, 0.5f, 1.0f}, {0.1f, 0.5f, 0.5f, 1.0f},
};
const Colour emptyAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
const Colour emptyDiffuse = {0.3f, 0.3f, 0.3f, 1.0f};
const Colour panelColour = {0.15f, 0.15f, 0.15f, 1.0f};

constexpr GLfloat HALF = 0.4f;

void setMaterial(const Colour& ambient, const Colour& diffuse)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}

void drawCube(GLfloat x, GLfloat y)
{
    const GLfloat L = x - HALF, R = x + HALF, B = y - HALF, T = y + HALF;
    const GLfloat F = HALF, K = -HALF;
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(R, T, F); glVertex3f(L, T, F); glVertex3f(L, B, F); glVertex3f(R, B, F);
    glNormal3f(0, 0, -1);
    glVertex3f(L, B, K); glVertex3f(L, T, K); glVertex3f(R, T, K); glVertex3f(R, B, K);
    glNormal3f(0, 1, 0);
    glVertex3f(R, T, F); glVertex3f(R, T, K); glVertex3f(L, T, K); glVertex3f(L, T, F);
    glNormal3f(0, -1, 0);
    glVertex3f(L, B, K); glVertex3f(R, B, K); glVertex3f(R, B, F); glVertex3f(L, B, F);
    glNormal3f(1, 0, 0);
    glVertex3f(R, T, F); glVertex3f(R, B, F); glVertex3f(R, B, K); glVertex3f(R, T, K);
    glNormal3f(-1, 0, 0);
    glVertex3f(L, B, K); glVertex3f(L, B, F); glVertex3f(L, T, F); glVertex3f(L, T, K);
    glEnd();
}

void drawOutline(GLfloat x, GLfloat y)
{
    const GLfloat L = x - HALF, R = x + HALF, B = y - HALF, T = y + HALF;
    glBegin(GL_LINE_LOOP);
    glNormal3f(0, 0, 1);
    glVertex3f(R, T, HALF); glVertex3f(L, T, HALF); glVertex3f(L, B, HALF); glVertex3f(R, B, HALF);
    glEnd();
}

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
    gluPerspective(22.0, static_cast<double>(aspect), 1.0, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.0f);
}

void Game::draw(int /*frameCount*/) const
{
    glTranslatef(0.0f, 0.0f, -90.0f);
    glTranslatef(-7.0f, -17.0f, 0.0f);
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        const int16_t hint = columnHint(x);
        for (int y = 0; y < BOARD_HEIGHT; ++y) {
            const int16_t shown = viewCellAt(x, y);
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
    drawPanel();
}
