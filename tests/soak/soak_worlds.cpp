/*
 * Builds a whole world from one seeded random stream. World sets the starting values and calls
 * Board for each board; Board lays terrain, clears part of the edges, then puts stats on cells
 * that are still empty, and objects get a script that Program assembles mostly from lines drawn by
 * Line. All draws share rng_, so their order is part of the result: adding, removing or moving one
 * changes what is generated after it for the same seed.
 */
#include "soak/soak_worlds.h"

#include <array>
#include <random>
#include <string>
#include <vector>

namespace kelmo::soak {
namespace {

using worldtools::BoardRecord;
using worldtools::StatRecord;
using worldtools::WorldRecord;

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  WorldRecord World() {
    WorldRecord world;
    world.Ammo = static_cast<int16_t>(Below(20));
    world.Gems = static_cast<int16_t>(Below(5));
    world.Health = 100;
    world.StartBoard = 1;
    // The 2 x 2 square of boards 1..4 (file numbering; 0 means no exit).
    struct Exits { uint8_t north, south, west, east; };
    // The row index is the board number and the columns are north, south, west, east. Among boards
    // 1 to 4 each exit has its way back: board 1 leads east to 2 and south to 3, while 2 leads
    // west to 1 and 3 leads north to 1.
    const std::array<Exits, kSoakBoards> exits = {{{0, 0, 0, 1}, {0, 3, 0, 2}, {0, 4, 1, 0}, {1, 0, 0, 4}, {2, 0, 3, 0}}};
    for (int k = 0; k < kSoakBoards; ++k) {
      BoardRecord board = Board(k);
      board.ExitNorth = exits[k].north;
      board.ExitSouth = exits[k].south;
      board.ExitWest = exits[k].west;
      board.ExitEast = exits[k].east;
      world.Boards.push_back(std::move(board));
    }
    return world;
  }

 private:
  // Gives 0 to n - 1, so n must be above zero. The plain modulus on mt19937 output keeps a seed's
  // world the same with every standard library, which the library's distribution classes do not
  // promise.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const std::array<T, N>& items) { return items[static_cast<size_t>(Below(N))]; }

  BoardRecord Board(int number) {
    BoardRecord b;
    b.Title = "Soak board " + std::to_string(number);
    for (int y = 1; y <= kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) b.At(x, y) = Terrain();
    }
    // The edge cells stay open more often, so that the player finds the way across.
    for (int x = 1; x <= kBoardWidth; ++x) {
      // One draw opens both the top and the bottom cell of a column. With 60% of the terrain empty
      // already, an edge cell ends up open with a chance of about 0.7 + 0.3 x 0.6 = 0.88.
      if (Chance(70)) b.At(x, 1) = b.At(x, kBoardHeight) = Tile{Empty, 0};
    }
    for (int y = 1; y <= kBoardHeight; ++y) {
      if (Chance(70)) b.At(1, y) = b.At(kBoardWidth, y) = Tile{Empty, 0};
    }
    // The player goes first, so its stat comes before those of everything else placed here.
    Place(b, Player, 0x1F).Cycle = 1;
    for (int i = 0; i < 12; ++i) {
      StatRecord& s = Place(b, Pusher, 0x0F);
      const std::array<std::array<int16_t, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
      const auto& step = Pick(steps);
      s.StepX = step[0];
      s.StepY = step[1];
      s.Cycle = static_cast<int16_t>(2 + Below(4));
    }
    for (int i = 0; i < 10; ++i) {
      StatRecord& s = Place(b, Bomb, 0x0F);
      // Bombs 0 to 2 get a P1 from 3 to 9 and the others 0. Only those three use up a draw here.
      s.P1 = static_cast<uint8_t>(i < 3 ? 3 + Below(7) : 0);  // a few already lit
      s.Cycle = 6;
    }
    // The right side of an assignment is evaluated first, so the cycle of 1 to 3 is drawn before
    // the cell is chosen.
    for (int i = 0; i < 10; ++i) Place(b, Lion, 0x0C).Cycle = static_cast<int16_t>(1 + Below(3));
    for (int i = 0; i < 10; ++i) Place(b, Tiger, 0x0B).Cycle = static_cast<int16_t>(1 + Below(3));
    for (int i = 0; i < 16; ++i) {
      // Colours 1 to 15 leave out 0, which would be black on black.
      StatRecord& s = Place(b, Object, static_cast<uint8_t>(1 + Below(15)));
      s.P1 = static_cast<uint8_t>(1 + Below(255));
      s.P2 = static_cast<uint8_t>(Chance(10) ? 1 : 0);
      s.Cycle = static_cast<int16_t>(1 + Below(3));
      s.Program = Program(i);
      // Taken from the finished text, so it has to follow Program. A program has at most 15 + 10 +
      // 7 + 1 = 33 short lines, well within int16_t.
      s.Length = static_cast<int16_t>(s.Program.size());
    }
    // Stats that stand on elements without a behaviour: they only count their cycles.
    for (int i = 0; i < 3; ++i) Place(b, Gem, 0x0A).Cycle = 1;
    return b;
  }

  Tile Terrain() {
    // Each kind's share is the gap between its limit and the one before, in thousandths: Normal
    // gets 680 - 600 = 80, or 8%. The limits must stay in rising order, since the first match
    // wins; r = 700 passes over two tests and gives Solid.
    const int r = Below(1000);
    if (r < 600) return Tile{Empty, 0};
    if (r < 680) return Tile{Normal, 0x0E};
    if (r < 720) return Tile{Solid, 0x0E};
    if (r < 750) return Tile{Breakable, 0x0A};
    if (r < 780) return Tile{Water, 0x9F};
    if (r < 820) return Tile{Forest, 0x20};
    if (r < 835) return Tile{Fake, 0x0E};
    if (r < 845) return Tile{Invisible, 0x0E};
    if (r < 875) return Tile{Gem, 0x0D};
    if (r < 890) return Tile{Ammo, 0x03};
    if (r < 897) return Tile{Torch, 0x06};
    if (r < 940) return Tile{Boulder, 0x07};
    if (r < 955) return Tile{SliderNS, 0x07};
    if (r < 970) return Tile{SliderEW, 0x07};
    if (r < 980) return Tile{Key, static_cast<uint8_t>(Below(16))};       // colour 0 and 8 name no key
    // The paper colour goes in the high four bits over white ink, so a draw of 3 gives 0x3F.
    if (r < 990) return Tile{Door, static_cast<uint8_t>(Below(8) << 4 | 0x0F)};  // paper 0 names none
    // A text tile keeps its letter in the colour byte, and its element number carries the colour.
    // Braces evaluate left to right, so the element is drawn before the letter.
    return Tile{static_cast<uint8_t>(TextBlue + Below(7)), static_cast<uint8_t>('A' + Below(26))};
  }

  // Puts element on a random empty cell with a stat of its own, after the stats so far.
  StatRecord& Place(BoardRecord& b, uint8_t element, uint8_t colour) {
    int x = 0;
    int y = 0;
    // Tries cells until one is empty, so the board must still have room. A board takes 62 stats in
    // all, and each try uses two draws.
    do {
      x = 1 + Below(kBoardWidth);
      y = 1 + Below(kBoardHeight);
    } while (b.At(x, y).Element != Empty);
    b.At(x, y) = Tile{element, colour};
    StatRecord s;
    s.X = static_cast<uint8_t>(x);
    s.Y = static_cast<uint8_t>(y);
    b.Stats.push_back(s);
    // The reference is good only until the next Place, whose push_back may move the records, so
    // callers finish one stat before placing another.
    return b.Stats.back();
  }

  std::string Line() {
    static const std::array<const char*, 18> kText = {
        "Hello there.", "$A bright line", "!go;Go on", "!a;Take the first way", "!;No label",
        "!b", "?Not a question", "A line that is much longer than the message window is wide, by far",
        "Watch out.", "'a comment", ":a", ":b", ":go", "", "@late name", "$", "!x;Nowhere", "Bye."};
    static const std::array<const char*, 43> kCommand = {
        "#end", "#cycle 1", "#cycle 3", "#cycle 0", "#cycle 300", "#char 2", "#char 65",
        "#char 0", "#lock", "#unlock", "#lock and a text", "#play cdefg", "#if blocked n",
        "#restart", "#a", "#b", "#go", "#nosuch", "#all:go", "#others:a", "#guard:b",
        "#change gem key", "#change blue key red door", "#change water fake",
        "#change fake water", "#change breakable empty", "#change red door gem", "#change nothing gem",
        "#change gem nothing", "#put n gem", "#put s red breakable", "#put e blue key",
        "#put w water", "#put cw n solid", "#put opp e fake", "#put rndp s invisible",
        "#put rndne w normal", "#put x gem", "#put n nothing", "#put i empty", "#die", "#char",
        "#cycle"};
    static const std::array<const char*, 7> kStep = {"/n", "/e", "/s", "/w", "/i", "/x", "/n/e"};
    // Text is rare outside the touch handler: most turns show nothing, some a flash
    // message, a few the message window.
    const int r = Below(100);
    // Shares of the draw: 8% from kText, 45 - 8 = 37% steps and the remaining 55% commands.
    if (r < 8) return Pick(kText);
    if (r < 45) return Pick(kStep);
    const std::string command = Pick(kCommand);
    // Halting commands are rarer, so the objects keep busy.
    if ((command == "#end" || command == "#die" || command == "#put i empty" || command == "#nosuch") &&
        Chance(70)) {
      return "/i";
    }
    return command;
  }

  static constexpr std::array<const char*, 7> kFlashText = {
      "Ouch.", "$Bright and shot", "!go;An option alone", "A line that is much longer than the flash message row can show, by far",
      "?", "#lock and a text", "Missed me."};
  static constexpr std::array<const char*, 6> kWindowText = {
      "You found me.", "!go;Go on", "!a;Take the first way", "$Careful now", "!;No label",
      "Nothing more to say."};

  // A main loop that shows no text (its jumps and restarts may run it several times in a
  // turn), a touch handler that opens the message window and a shot handler that shows a
  // flash message; now and then a last line without its CR.
  std::string Program(int index) {
    static const std::array<const char*, 4> kNames = {"guard", "door", "Guard", "walker"};
    std::string text;
    auto add = [&](const std::string& line) { text += line + '\r'; };
    auto addSilent = [&] {
      // Swaps a line that would show text for "/i", so the number of lines stays as drawn. "$A
      // bright line" is replaced while ":a" is kept; "#lock and a text" needs its own test because
      // its first character looks like a command.
      std::string line = Line();
      const bool isText = line.empty() || std::string("#:'@/").find(line[0]) == std::string::npos ||
                          line == "#lock and a text";
      add(isText ? "/i" : line);
    };
    // Index % 4 repeats the names, so objects 1, 5, 9 and 13 can all be "door"; the other form,
    // such as "o5", is unique on its board.
    if (Chance(80)) add(std::string("@") + (Chance(50) ? kNames[static_cast<size_t>(index % 4)] : "o" + std::to_string(index)));
    for (int i = 3 + Below(10); i > 0; --i) addSilent();
    add("/i");
    add(Chance(75) ? "#restart" : "#end");
    if (Chance(40)) {
      add(":touch");
      // Counting down to 0 inclusive gives one line more than the start value: 2 to 5 window lines
      // here, and 1 to 3 silent lines below.
      for (int i = 1 + Below(4); i >= 0; --i) add(Pick(kWindowText));
      for (int i = Below(3); i >= 0; --i) addSilent();
      add(Chance(50) ? "#restart" : "#end");
    }
    if (Chance(50)) {
      add(":shot");
      add(Pick(kFlashText));
      for (int i = Below(3); i >= 0; --i) addSilent();
      add("/i");
      add("#restart");
    }
    // Appended directly, because add would end the line with a CR.
    if (Chance(10)) text += Chance(50) ? "Unfinished" : ":go";
    return text;
  }

  std::mt19937 rng_;
};

}  // namespace

WorldRecord GenerateSoakWorld(uint32_t seed) { return Generator(seed).World(); }

}  // namespace kelmo::soak
