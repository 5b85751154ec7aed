#pragma once

#include <functional>
#include <utility>
#include <vector>

class Game;

// Stands in for the program's message box in the model's tests.
struct GameOverRecord {
    int reportedLines;
    bool boardEmpty;    // of the watched game, when the report came
    int linesAtReport;  // the watched game's count, when the report came
};

class GameOverRecorder {
public:
    // Records every report from now on, observing the given game.
    explicit GameOverRecorder(const Game& watched);
    ~GameOverRecorder();

    const std::vector<GameOverRecord>& records() const { return taken; }

    // Runs `action` inside every report, after it is recorded, as the clock
    // runs the next game behind the program's modal box.
    void whileShown(std::function<void()> action) { duringReport = std::move(action); }

    void take(int lines);

private:
    const Game& game;
    std::vector<GameOverRecord> taken;
    std::function<void()> duringReport;
};
