#pragma once

#include <wx/glcanvas.h>

#include <memory>

class Game;

// The OpenGL view of the board, with a context of its own.
class CanvasOpenGL : public wxGLCanvas {
public:
    // Whether this display can give the view its surface at all; the toolkit
    // asserts when a canvas is made where it cannot.
    static bool DisplayOffersOpenGL();

    CanvasOpenGL(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~CanvasOpenGL() override;

    // Null when the context could not be made.
    wxGLContext* GetContext() const { return context.get(); }

    // Makes the context current. False, with nothing done, without a
    // context, while the view has no window on the display or while it is
    // hidden.
    bool MakeCurrent();

    // What every frame of the view needs, for the game given: the context
    // current, the lasting state, the viewport over the whole drawable and
    // the projection for the view's shape.
    void SetUpView(const Game& game);

    Game* GamePtr;

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnRealized(wxWindowCreateEvent& event);

    std::unique_ptr<wxGLContext> context;

    DECLARE_EVENT_TABLE()
};
