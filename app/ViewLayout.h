#pragma once

class CanvasOpenGL;
class Game;
class wxSize;

// Where the main window puts its view, and what the view needs after each
// new size: nine tenths of the client area's width and all of its height,
// the viewport over it and the projection for its shape. The benchmarks'
// bare loop lays out its view with this too, so that it draws the same
// canvas as the program at every size.
class ViewLayout {
public:
    ViewLayout(CanvasOpenGL& view, Game& shown);

    // The view sized and shown, or hidden, for a client area of this size.
    void place(const wxSize& client);

    // Both: the view placed, then its viewport and projection set.
    void fit(const wxSize& client);

    // The viewport and projection alone, for a client area of this size.
    void project(int clientWidth, int clientHeight);

    // The view's width in a client area this wide.
    static int viewWidth(int clientWidth);

    // That many hundredths of a length, truncated toward zero. Whole
    // numbers, not a floating-point factor: a product that lands on a whole
    // number must stay there on every processor, and x87's wider
    // intermediates (i386) put 0.7 x 600 a hair below 420.
    static int scaled(int percent, int length);

private:
    CanvasOpenGL& canvas;
    Game& game;
    // Whether the view had the keyboard focus when the layout left it no
    // area; it gets it back when it has one again.
    bool hadFocus;
};
