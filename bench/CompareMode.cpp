/*
 * Runs the program's window and the bare one in alternating child processes and tabulates their
 * figures side by side. Each child's "compared" object goes into a Series, keyed by case name and
 * then by window, which gathers the values of all rounds under each figure's name. When the runs
 * are over, medians or maxima from the Series become rows, and the same rows feed both the printed
 * tables and the JSON document. Startup runs take a separate path, as plain vectors read by
 * position.
 */
#include "bench/ProgramModes.h"

#include "bench/ChildRun.h"
#include "bench/SampleSummary.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The figures of several runs of one window in one case, by name.
class Series {
public:
    // Takes one run's object. Each value must be a number, since get<double> throws otherwise; an
    // empty object, as a failed run gives, adds nothing.
    void add(const Figures& figures)
    {
        for (const auto& [name, value] : figures.items())
            values[name].push_back(value.get<double>());
    }

    // The middle value over the runs that gave this figure. A name that no run gave answers 0, so
    // a missing figure looks like a measured zero in the tables.
    double median(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : SampleSummary::of(found->second).median;
    }

    double max(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : SampleSummary::of(found->second).max;
    }

    // Counts the runs that gave this figure, which can be fewer than the rounds.
    size_t runs(const std::string& name) const
    {
        const auto found = values.find(name);
        return found == values.end() ? 0 : found->second.size();
    }

private:
    std::map<std::string, std::vector<double>> values;
};

// These names serve as the --window argument and as map keys. The rows below look them up as
// literals, so a change here must be made there too.
const char* const WINDOWS[] = {"program", "bare"};

struct Case {
    // Keys the result maps and labels the rows, so two cases of one list must not share a name.
    std::string name;
    std::string size;  // empty: the program's own size
    std::string threads;
};

// Runs one mode of one window in a fresh process, with the case's size and
// number of renderer threads: the figures it gives for comparing.
Figures figuresInChild(const char* self, const std::string& mode, const std::string& window,
                       const Case& c, const std::vector<std::string>& more)
{
    std::vector<std::string> arguments{mode, "--window", window};
    if (!c.size.empty())
        arguments.insert(arguments.end(), {"--size", c.size});
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Figures figures = figuresOfChild(self, arguments, {{"LP_NUM_THREADS", c.threads}});
    // A failed child costs only its own sample: the message goes to stderr and the empty object
    // lets the remaining rounds go on.
    if (!figures.contains("compared")) {
        std::fprintf(stderr, "program_bench: %s of the %s window (%s) gave no figures\n",
                     mode.c_str(), window.c_str(), c.name.c_str());
        return Figures::object();
    }
    return figures["compared"];
}

struct Row {
    std::string label;
    double program;
    double bare;
};

void printRows(const std::vector<Row>& rows)
{
    std::printf("%-58s %9s %9s %8s\n", "", "program", "bare", "ratio");
    // A bare figure of 0, measured or missing, prints a ratio of 0 instead of dividing by it.
    // Otherwise 55 against 50 prints 1.100.
    for (const Row& row : rows)
        std::printf("%-58s %9.2f %9.2f %8.3f\n", row.label.c_str(), row.program, row.bare,
                    row.bare != 0 ? row.program / row.bare : 0);
}

Figures rowFigures(const std::vector<Row>& rows)
{
    // Starts as an object so that an empty list of rows is written as {} and not null. Labels
    // become keys, so they must be unique within one call.
    Figures figures = Figures::object();
    for (const Row& row : rows)
        figures[row.label] = {{"program", row.program},
                              {"bare", row.bare},
                              {"ratio", row.bare != 0 ? row.program / row.bare : 0}};
    return figures;
}

}  // namespace

// The program's window beside the bare loop, in one run: each figure is
// taken from both in turn, in fresh processes, so that the load of the
// machine falls on both alike.
int compare(const Options& options, const char* self)
{
    // An empty size passes no --size, so the 1254x710 in those names is only a label and must be
    // kept in step with the program's own size.
    const std::vector<Case> paceCases = {
        {"1254x710, LP_NUM_THREADS=1", "", "1"},
        {"1254x710, LP_NUM_THREADS=2", "", "2"},
        {"2500x1400, LP_NUM_THREADS=1", "2500x1400", "1"},
        {"2500x1400, LP_NUM_THREADS=2", "2500x1400", "2"},
    };
    const std::vector<Case> keyCases = {
        {"1254x710, LP_NUM_THREADS=2", "", "2"},
        {"2500x1400, LP_NUM_THREADS=2", "2500x1400", "2"},
    };
    char seconds[32];
    char iconified[32];
    char keys[32];
    // The children take their settings as text, and %g keeps six significant digits.
    std::snprintf(seconds, sizeof seconds, "%g", options.seconds);
    std::snprintf(iconified, sizeof iconified, "%g", options.iconifiedSeconds);
    std::snprintf(keys, sizeof keys, "%d", options.keys);
    std::map<std::string, std::map<std::string, Series>> pace;
    std::map<std::string, std::map<std::string, Series>> keyPictures;
    // Within a round the two windows of a case run one right after the
    // other, the first one taking turns from round to round.
    const auto inTurn = [](int round, size_t w) {
        // Round 0 gives program then bare, round 1 bare then program, so neither window always
        // gets the place right after the other's run.
        return std::string(WINDOWS[(w + static_cast<size_t>(round)) % std::size(WINDOWS)]);
    };
    // Ratios of neighbouring runs, kept apart from the medians: a slow spell of the machine that
    // spans both runs largely cancels out in their ratio.
    std::map<std::string, std::vector<double>> pairedRatios;
    for (int round = 0; round < options.rounds; ++round) {
        for (const Case& c : paceCases) {
            std::map<std::string, double> framesPerS;
            for (size_t w = 0; w < std::size(WINDOWS); ++w) {
                const std::string window = inTurn(round, w);
                const Figures figures =
                    figuresInChild(self, "pace", window, c,
                                   {"--seconds", seconds, "--iconified-seconds", iconified});
                pace[c.name][window].add(figures);
                // A Series of this one run reads the figure with 0 as its default, where indexing
                // the JSON directly would need the key to be there.
                Series run;
                run.add(figures);
                framesPerS[window] = run.median("frames_per_s");
                std::printf("round %d, %s, %s window: %.1f frames/s\n", round + 1, c.name.c_str(),
                            window.c_str(), framesPerS[window]);
                // Shows progress at once even when stdout is a pipe or a file, where it would
                // otherwise wait in the buffer.
                std::fflush(stdout);
            }
            // Leaves out a round whose bare run gave no frame rate, as there is nothing to divide
            // by. With 57 frames/s against 60 the round adds 0.95.
            if (framesPerS["bare"] > 0)
                pairedRatios[c.name].push_back(framesPerS["program"] / framesPerS["bare"]);
        }
        for (const Case& c : keyCases) {
            for (size_t w = 0; w < std::size(WINDOWS); ++w)
                keyPictures[c.name][inTurn(round, w)].add(
                    figuresInChild(self, "keys", inTurn(round, w), c, {"--keys", keys}));
        }
    }
    std::map<std::string, std::vector<std::vector<double>>> startups;
    // Startup has its own count of runs, but the windows alternate here by the same rule. A failed
    // start is left out, so the two windows may end with different numbers of samples.
    for (int n = 0; n < options.runs; ++n) {
        for (size_t w = 0; w < std::size(WINDOWS); ++w) {
            const std::string window = inTurn(n, w);
            std::vector<double> figures;
            if (startupInChild(self, window, figures))
                startups[window].push_back(figures);
        }
    }

    // The rows of each case, in the order of the cases.
    std::vector<std::vector<Row>> paceRowsByCase;
    // Rows stay grouped by case because labels such as "  render ticks/s" repeat in each one; as
    // keys of a single JSON object they would overwrite each other.
    for (const Case& c : paceCases) {
        // This reference holds only until the next emplace_back, so it is used within this pass
        // alone.
        std::vector<Row>& paceRows = paceRowsByCase.emplace_back();
        const Series& program = pace[c.name]["program"];
        const Series& bare = pace[c.name]["bare"];
        paceRows.push_back(
            {"frames/s, " + c.name, program.median("frames_per_s"), bare.median("frames_per_s")});
        paceRows.push_back(
            {"  render ticks/s", program.median("ticks_per_s"), bare.median("ticks_per_s")});
        paceRows.push_back({"  render tick, ms (median)", program.median("tick_median_ms"),
                            bare.median("tick_median_ms")});
        paceRows.push_back({"  from a tick's end to the next one's start, ms (median)",
                            program.median("gap_median_ms"), bare.median("gap_median_ms")});
        paceRows.push_back(
            {"  CPU, % of a core", program.median("cpu_percent"), bare.median("cpu_percent")});
        // Shows whether both windows really drew the same area, without which the frame rates
        // would not compare. A canvas of 2500 by 1400 gives 3.50.
        paceRows.push_back({"  canvas pixels (millions)",
                            program.median("canvas_width") * program.median("canvas_height") / 1e6,
                            bare.median("canvas_width") * bare.median("canvas_height") / 1e6});
        paceRows.push_back({"  iconified: CPU, % of a core",
                            program.median("iconified_cpu_percent"),
                            bare.median("iconified_cpu_percent")});
        paceRows.push_back({"  iconified: render ticks/s", program.median("iconified_ticks_per_s"),
                            bare.median("iconified_ticks_per_s")});
        // Takes the maximum because a median would hide a single run that swapped while iconified.
        paceRows.push_back({"  iconified: swaps (most in a run)", program.max("iconified_swaps"),
                            bare.max("iconified_swaps")});
        // The count in the label is of the program's runs that gave this figure, not of the bare
        // window's.
        paceRows.push_back({"  restored: first tick drew (runs of " +
                                std::to_string(program.runs("restored_first_tick_swapped")) + ")",
                            program.median("restored_first_tick_swapped"),
                            bare.median("restored_first_tick_swapped")});
        paceRows.push_back({"  restored: frames/s", program.median("restored_frames_per_s"),
                            bare.median("restored_frames_per_s")});
    }
    std::vector<Row> keyRows;
    for (const Case& c : keyCases) {
        const Series& program = keyPictures[c.name]["program"];
        const Series& bare = keyPictures[c.name]["bare"];
        keyRows.push_back({"key to picture median, ms, " + c.name,
                           program.median("key_to_picture_median"),
                           bare.median("key_to_picture_median")});
        // The largest of the runs' own maxima, so one late picture in any round decides it; the
        // row above takes the median of the runs' medians.
        keyRows.push_back({"key to picture max, ms, " + c.name, program.max("key_to_picture_max"),
                           bare.max("key_to_picture_max")});
    }
    // Adds the two figures within each run before taking the median, since the median of sums need
    // not equal the sum of medians. SIZE_MAX means no second figure. Each stored run must reach
    // the highest index used below, which is 5.
    const auto startupMedian = [&startups](const std::string& window, size_t figure,
                                           size_t plus = SIZE_MAX) {
        std::vector<double> values;
        for (const auto& run : startups[window])
            values.push_back(run[figure] + (plus == SIZE_MAX ? 0 : run[plus]));
        return SampleSummary::of(values).median;
    };
    // The second row adds figure 5 to figure 0, and the third shows figure 5 alone as its part.
    const std::vector<Row> startupRows = {
        {"exec to \"OpenGl Info\", ms (median of " + std::to_string(options.runs) + ")",
         startupMedian("program", 0), startupMedian("bare", 0)},
        {"exec to the first frame on the screen, ms", startupMedian("program", 0, 5),
         startupMedian("bare", 0, 5)},
        {"  of which OK to the first frame on the screen", startupMedian("program", 5),
         startupMedian("bare", 5)},
    };

    std::printf("\nthe program's window beside the bare loop (medians of %d rounds taken in "
                "turns, %g s shown and %g s iconified each)\n",
                options.rounds, options.seconds, options.iconifiedSeconds);
    std::vector<Row> paceRows;
    // Joined for printing only; the JSON below still uses the rows by case.
    for (const std::vector<Row>& rows : paceRowsByCase)
        paceRows.insert(paceRows.end(), rows.begin(), rows.end());
    printRows(paceRows);
    std::printf("frames/s of the program over the bare loop run next to it, round by round:\n");
    for (const Case& c : paceCases) {
        std::printf("  %-40s", c.name.c_str());
        for (const double ratio : pairedRatios[c.name])
            std::printf(" %6.3f", ratio);
        std::printf("   median %.3f\n", SampleSummary::of(pairedRatios[c.name]).median);
    }
    printRows(keyRows);
    printRows(startupRows);
    Figures json;
    json["rounds"] = options.rounds;
    json["seconds_shown"] = options.seconds;
    json["seconds_iconified"] = options.iconifiedSeconds;
    Figures& paceFigures = json["pace"];
    // Pairs cases and rows by index, which holds because the rows were built by walking paceCases
    // in order.
    for (size_t n = 0; n < paceCases.size(); ++n)
        paceFigures[paceCases[n].name] = rowFigures(paceRowsByCase[n]);
    Figures& paired = json["frames_per_s_paired_ratio_median"];
    Figures& rounds = json["frames_per_s_paired_ratios"];
    for (const Case& c : paceCases) {
        paired[c.name] = SampleSummary::of(pairedRatios[c.name]).median;
        rounds[c.name] = pairedRatios[c.name];
    }
    json["keys"] = rowFigures(keyRows);
    json["startup"] = rowFigures(startupRows);
    return finish(json, options);
}
