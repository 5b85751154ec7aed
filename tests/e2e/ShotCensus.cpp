// Sorts the pixels of a screenshot (binary PPM, as the tests take them) into
// the kinds the game's window shows, so that the tests that drive the real
// program can tell what is on the screen without a person looking:
//
//   backdrop  black, where the view clears to
//   panel     dark grey, the panel behind the board
//   outline   mid grey, the outlines of the empty cells
//   light     near white, the toolkit's background beside the view
//   colour    clearly coloured: the cubes and the coloured column outlines
//   other     anything else (text, control borders, shading)
//   solid     colour pixels whose 5 x 5 neighbourhood is all colour: the
//             faces of the cubes, without the thin column outlines
//   ink       every pixel that is not light: what is drawn on the
//             toolkit's background, such as a control's border and text
//
// Usage: shot_census IMAGE.ppm [LEFT TOP WIDTH HEIGHT]
// Prints "size W H" and then one line per kind: its name, its pixel count
// and the bounding box (left top right bottom, inclusive, in image
// coordinates; -1 -1 -1 -1 when there is none) within the region.
//
// Usage: shot_census --bands IMAGE.ppm [LEFT TOP WIDTH HEIGHT]
// Prints, from the top down, one line "band TOP BOTTOM LEFT RIGHT" for
// every run of rows with ink in the region, separated from the next by
// rows without: the bands of what is drawn on the toolkit's background,
// such as a text area and a row of buttons below it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum Kind { BACKDROP, PANEL, OUTLINE, LIGHT, COLOUR, OTHER, SOLID, INK, KIND_COUNT };

const std::array<const char*, KIND_COUNT> kindNames = {"backdrop", "panel", "outline", "light",
                                                       "colour",   "other", "solid",   "ink"};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

struct Region {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

struct Tally {
    long count = 0;
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;

    void add(int x, int y)
    {
        if (count == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
};

// Reads the next header number, skipping blanks and comments.
int headerNumber(std::istream& in)
{
    int c = in.get();
    while (c != EOF && (std::isspace(c) || c == '#')) {
        if (c == '#') {
            while (c != EOF && c != '\n')
                c = in.get();
        }
        c = in.get();
    }
    std::string digits;
    while (c != EOF && std::isdigit(c)) {
        digits.push_back(static_cast<char>(c));
        c = in.get();
    }
    if (digits.empty())
        throw std::runtime_error("not a binary PPM header");
    return std::stoi(digits);
}

// Samples of more than 8 bits are brought to 8 bits, as the thresholds
// below expect.
Image readPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    char magic[2] = {};
    in.read(magic, 2);
    if (magic[0] != 'P' || magic[1] != '6')
        throw std::runtime_error(path + " is not a binary PPM (P6)");
    Image image;
    image.width = headerNumber(in);
    image.height = headerNumber(in);
    const int maxValue = headerNumber(in);
    if (maxValue < 1 || maxValue > 65535)
        throw std::runtime_error(path + " has a sample range the format does not allow");
    // headerNumber has eaten the one blank that ends the header.
    const size_t samples = 3 * size_t(image.width) * image.height;
    const size_t sampleBytes = maxValue > 255 ? 2 : 1;
    std::vector<unsigned char> raw(samples * sampleBytes);
    in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
    if (in.gcount() != std::streamsize(raw.size()))
        throw std::runtime_error(path + " is cut short");
    image.rgb.resize(samples);
    for (size_t n = 0; n < samples; ++n) {
        const long value = sampleBytes == 2 ? raw[2 * n] * 256L + raw[2 * n + 1] : raw[n];
        image.rgb[n] = static_cast<unsigned char>((value * 255 + maxValue / 2) / maxValue);
    }
    return image;
}

// The thresholds sit well apart from the view's and the toolkit's own
// colours: black, grey 52 and 99, and near-white 240 and above.
Kind kindOf(const unsigned char* p)
{
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    const int mean = (p[0] + p[1] + p[2]) / 3;
    if (high <= 20)
        return BACKDROP;
    if (high - low >= 40)
        return COLOUR;
    if (high - low > 12)
        return OTHER;
    if (mean >= 30 && mean <= 75)
        return PANEL;
    if (mean >= 80 && mean <= 130)
        return OUTLINE;
    if (mean >= 225)
        return LIGHT;
    return OTHER;
}

bool solidAt(const std::vector<Kind>& kinds, const Image& image, const Region& r, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < r.left || nx >= r.right || ny < r.top || ny >= r.bottom)
                return false;
            if (kinds[size_t(ny) * image.width + nx] != COLOUR)
                return false;
        }
    }
    return true;
}

std::array<Tally, KIND_COUNT> census(const Image& image, const Region& r)
{
    std::vector<Kind> kinds(size_t(image.width) * image.height, OTHER);
    std::array<Tally, KIND_COUNT> tallies;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const Kind kind = kindOf(image.at(x, y));
            kinds[size_t(y) * image.width + x] = kind;
            tallies[kind].add(x, y);
            if (kind != LIGHT)
                tallies[INK].add(x, y);
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (solidAt(kinds, image, r, x, y))
                tallies[SOLID].add(x, y);
        }
    }
    return tallies;
}

// Bands of rows with ink, each with the bounding box of its ink.
std::vector<Tally> inkBands(const Image& image, const Region& r)
{
    std::vector<Tally> bands;
    bool inBand = false;
    for (int y = r.top; y < r.bottom; ++y) {
        bool inked = false;
        for (int x = r.left; x < r.right; ++x) {
            if (kindOf(image.at(x, y)) == LIGHT)
                continue;
            if (!inBand)
                bands.emplace_back();
            inBand = inked = true;
            bands.back().add(x, y);
        }
        inBand = inked;
    }
    return bands;
}

// The region is given by the four arguments after the image, if any.
Region regionFrom(int count, char** arguments, const Image& image)
{
    if (count == 0)
        return {0, 0, image.width, image.height};
    const int left = std::atoi(arguments[0]);
    const int top = std::atoi(arguments[1]);
    const int width = std::atoi(arguments[2]);
    const int height = std::atoi(arguments[3]);
    // Clipped to the image, so that a region computed from a window that
    // is a little off still counts what is there.
    return {std::clamp(left, 0, image.width), std::clamp(top, 0, image.height),
            std::clamp(left + width, 0, image.width), std::clamp(top + height, 0, image.height)};
}

}  // namespace

int main(int argc, char** argv)
{
    const bool bands = argc > 1 && std::string(argv[1]) == "--bands";
    const int first = bands ? 2 : 1;
    const int regionArguments = argc - first - 1;
    if (regionArguments != 0 && regionArguments != 4) {
        std::cerr << "usage: shot_census [--bands] IMAGE.ppm [LEFT TOP WIDTH HEIGHT]\n";
        return 2;
    }
    try {
        const Image image = readPpm(argv[first]);
        const Region region = regionFrom(regionArguments, argv + first + 1, image);
        if (bands) {
            for (const Tally& t : inkBands(image, region))
                std::cout << "band " << t.top << ' ' << t.bottom << ' ' << t.left << ' ' << t.right
                          << '\n';
            return 0;
        }
        const std::array<Tally, KIND_COUNT> tallies = census(image, region);
        std::cout << "size " << image.width << ' ' << image.height << '\n';
        for (int kind = 0; kind < KIND_COUNT; ++kind) {
            const Tally& t = tallies[kind];
            std::cout << kindNames[kind] << ' ' << t.count << ' ' << t.left << ' ' << t.top << ' '
                      << t.right << ' ' << t.bottom << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "shot_census: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
