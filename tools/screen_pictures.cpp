// Renders scripted sessions of the program, run on the in-memory backend, to
// SVG pictures of the screen as the user saw it: the 16-colour palette and the
// code page 437 glyphs. The README's pictures come from here.
// Usage: screen_pictures <output directory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "text/cp437.hpp"
#include "files/history_file.hpp"
#include "files/host_files.hpp"
#include "program/run_program.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"
#include "support/memory_backend.hpp"

using namespace kelvoran;

namespace {

// Indexed by the colour bits of an attribute: 1 blue, 2 green, 4 red and 8 bright. Index 6 is
// brown, not a dark yellow.
constexpr const char* palette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                     "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                     "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr int cellWidth = 9;
constexpr int cellHeight = 18;

// Works byte by byte, since UTF-8 never uses these three ASCII values inside a longer character.
// Quotes are left alone, so the result fits between tags but not within an attribute value.
std::string escaped(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// Runs of cells of one attribute on a row become one rectangle and one text.
std::string svgOf(const ScreenImage& image) {
    // 80 cells of 9 by 25 of 18 make a picture of 720 by 450.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(80 * cellWidth) +
                      "\" height=\"" + std::to_string(25 * cellHeight) +
                      "\" font-family=\"DejaVu Sans Mono,Consolas,monospace\" font-size=\"15\">\n";
    for (int row = 1; row <= 25; ++row) {
        // The step is at the loop's end, where column jumps to the end of the run. A run holds at
        // least its first cell, so the loop moves on each time.
        for (int column = 1; column <= 80;) {
            const std::uint8_t attribute = image.at(row, column).attribute;
            int end = column;
            std::string text;
            // The bound is tested before the cell is read, so column 81 is never asked for.
            while (end <= 80 && image.at(row, end).attribute == attribute)
                text += static_cast<char>(image.at(row, end++).code);
            // The image counts from 1 and the picture from 0: row 3, column 11 starts at x 90, y
            // 36.
            const int x = (column - 1) * cellWidth, y = (row - 1) * cellHeight;
            // The background is bits 4-6 and the text colour bits 0-3: attribute 0x1F gives white
            // on blue. Bit 7 is masked off, so a background is one of the first eight colours.
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                   std::to_string((end - column) * cellWidth) + "\" height=\"" + std::to_string(cellHeight) +
                   "\" fill=\"" + palette[(attribute >> 4) & 7] + "\"/>";
            // A run of blanks needs only its rectangle.
            if (text.find_first_not_of(' ') != std::string::npos) {
                // y is the baseline, 14 down in a cell of 18. textLength holds the run to the
                // width of its cells whatever font the viewer has, and xml:space keeps its blanks
                // from being collapsed.
                svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + 14) +
                       "\" textLength=\"" + std::to_string((end - column) * cellWidth) + "\" fill=\"" +
                       palette[attribute & 15] + "\" xml:space=\"preserve\">" + escaped(cp437ToUtf8(text)) + "</text>";
            }
            svg += "\n";
            column = end;
        }
    }
    return svg + "</svg>\n";
}

// One picture: the file it goes to, the keys that lead to its screen, and a step that may change
// the data first.
struct Scene {
    const char* file;
    std::function<void(MemoryBackend&)> keys;  // from the welcome screen on
    std::function<void()> more = {};           // files beside the typical run's
};

// The typical run: a car serviced at 900 miles, now at 8400.
void layOut() {
    kelvoran::testing::writeFile("KELVORAN.CFG", kelvoran::testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"HONDA", "CIVIC", "88"}}));
    std::string ford = kelvoran::testing::carFileBytes(900);
    kelvoran::testing::writeFile("FORDTAUR.90", ford);
    kelvoran::testing::writeFile("HONDCIVI.88", kelvoran::testing::carFileBytes(12000));
    // Services of the Ford, some with what was paid, for the costs screen.
    std::string history = std::string(historyHeader) + "\r\n";
    // Fields are joined without quoting, so a part name must hold no comma or quote. An unpaid row
    // leaves out the last field altogether instead of writing it empty.
    const auto service = [&](const char* date, int item, const char* part, int mileage, const char* cost, bool paid) {
        history += std::string("1990-01-01T12:00:00,FORDTAUR.90,FORD,TAURUS,1990,service,") + std::to_string(item) + "," +
                   part + "," + std::to_string(mileage) + "," + date + ",Garage," + cost + (paid ? ",paid" : "") + "\r\n";
    };
    service("04-02-1987", 6, "Engine Oil/Filter", 1500, "24.9500", true);
    service("10-12-1987", 13, "Rotate Tires", 3200, "15.0000", false);
    service("05-20-1988", 6, "Engine Oil/Filter", 4100, "26.5000", true);
    service("05-20-1988", 3, "PCV Valve", 4100, "12.5000", false);
    service("02-11-1989", 7, "Fuel Filter", 5900, "38.2000", true);
    service("02-11-1989", 6, "Engine Oil/Filter", 5900, "27.0000", true);
    service("11-30-1989", 17, "Idle Speed", 7300, "45.0000", false);
    service("01-15-1990", 4, "Power Steering", 7900, "18.7500", true);
    service("01-15-1990", 6, "Engine Oil/Filter", 7900, "12.5000", false);
    kelvoran::testing::writeFile("HISTORY.CSV", history);
}

// The Ford with time intervals: its brake fluid changed on 09-01-1989 every
// 6 months, due on 03-01-1990 and so past on the backend's 03-05-1990; its
// coolant changed on 06-15-1989 every 24 months; its oil every 6 months.
void layOutIntervals() {
    // Each item takes six lines, with its date at offset 2, and items count from 0 here but from 1
    // in INTERVALS.CSV: item 14, the brake fluid, has its date at index 6 * 13 + 2 = 80. at()
    // throws if the file is shorter than that.
    std::vector<std::string> lines = kelvoran::testing::linesOf(kelvoran::testing::carFileBytes(900));
    lines.at(6 * 13 + 2) = "09-01-1989";
    lines.at(6 * 10 + 2) = "06-15-1989";
    lines.at(6 * 5 + 2) = "11-20-1989";
    std::string ford;
    for (const std::string& line : lines) ford += line + "\r\n";
    // Takes the place of the car file that layOut wrote, so this must run after it.
    kelvoran::testing::writeFile("FORDTAUR.90", ford);
    kelvoran::testing::writeFile("INTERVALS.CSV", "Car file,Item,Part name,Months\r\n"
                                                  "FORDTAUR.90,6,Engine Oil/Filter,6\r\n"
                                                  "FORDTAUR.90,11,Engine Coolant change,24\r\n"
                                                  "FORDTAUR.90,14,Brake fluid,6\r\n");
}

void typeLine(MemoryBackend& backend, const std::string& text) {
    backend.type(text);
    backend.press(keys::enter);
}

// The scripts after the first begin alike: a blank to leave the welcome screen, Enter to open the
// car, then its mileage as a typed line. The two with intervals type 1500 instead of 8400.
const std::vector<Scene> scenes = {
    {"directory.svg", [](MemoryBackend& b) { b.press(" "); }},
    {"status.svg", [](MemoryBackend& b) { b.press(" "); b.press(keys::enter); typeLine(b, "8400"); }},
    {"update.svg",
     [](MemoryBackend& b) {
         b.press(" ");
         b.press(keys::enter);
         typeLine(b, "8400");
         b.press(keys::f5);
         for (int i = 1; i < 6; ++i) b.press(keys::down);
     }},
    {"status-due-dates.svg", [](MemoryBackend& b) { b.press(" "); b.press(keys::enter); typeLine(b, "1500"); },
     layOutIntervals},
    {"due-dates.svg",
     [](MemoryBackend& b) {
         b.press(" ");
         b.press(keys::enter);
         typeLine(b, "1500");
         b.press(keys::f4);
         // Thirteen presses: counted from the first row, the bound is the number of the row
         // reached, here item 14, the brake fluid.
         for (int i = 1; i < 14; ++i) b.press(keys::down);
     },
     layOutIntervals},
    {"costs.svg",
     [](MemoryBackend& b) {
         b.press(" ");
         b.press(keys::enter);
         typeLine(b, "8400");
         b.press(keys::f6);
     }},
    {"costs_by_year.svg",
     [](MemoryBackend& b) {
         b.press(" ");
         b.press(keys::enter);
         typeLine(b, "8400");
         b.press(keys::f6);
         b.press(keys::right);
     }},
    {"report.svg",
     [](MemoryBackend& b) {
         b.press(" ");
         b.press(keys::enter);
         typeLine(b, "8400");
         b.press(keys::f9);
         b.press(keys::f7);
         b.press("S");
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_pictures <output directory>\n");
        return 2;
    }
    // Made absolute before the scenes set up their data directories, so that it names the same
    // place whatever the working directory is later.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(output);
    for (const Scene& scene : scenes) {
        // Each scene has its own, so that one's INTERVALS.CSV cannot show up in the next. Declared
        // first, it is destroyed last, after the program and console that use it.
        kelvoran::testing::DataDirectory directory;
        layOut();
        // Calling an empty std::function would throw, hence the test.
        if (scene.more) scene.more();
        MemoryBackend backend;
        backend.keysAfterRender = true;
        Console console(backend);
        ProgramContext program(console, systemHostFiles(), PrinterSettings{(directory.path() / "printer.out").string()});
        // The keys are all queued before the program starts; running out of them is what normally
        // ends a scene.
        scene.keys(backend);
        try {
            runProgram(program);
        } catch (const KeysExhausted&) {
            // The scene ends where the program waits for the next key.
        }
        // The backend lives outside the try block, so its last screen is still there after the
        // exception. Binary mode keeps the line ends as written on every platform.
        std::ofstream(output / scene.file, std::ios::binary) << svgOf(backend.shown());
    }
    return 0;
}
