/*
 * Turns boards, cells, stats and program positions into the places findings carry. With a source,
 * lookups end in Line, which gives a line and column; without one, the place is built in layers,
 * Program adding to Stat, and Stat and Cell adding to Board. A source line of 0 or less falls back
 * to the whole file.
 */
#include "worldtext/check_context.h"

namespace kelmo::worldtools {

FindingPlace Places::Keys() const {
  if (source_ != nullptr && source_->keysLine > 0) return Line(source_->keysLine, 1);
  return File();
}

FindingPlace Places::StartBoard() const {
  if (source_ != nullptr && source_->startBoardLine > 0) return Line(source_->startBoardLine, source_->startBoardColumn);
  return File();
}

FindingPlace Places::Board(int b) const {
  if (source_ != nullptr) return Line(BoardPlace(b).line, 1);
  FindingPlace place;
  place.board = b;
  place.boardTitle = ShownText(world_.Boards[b].Title);
  return place;
}

FindingPlace Places::Exits(int b) const {
  if (source_ != nullptr) return Line(BoardPlace(b).exitsLine, 1);
  return Board(b);
}

FindingPlace Places::Cell(int b, int x, int y) const {
  if (source_ != nullptr) {
    const SourcePlaces::BoardPlace& place = BoardPlace(b);
    if (y >= 1 && y <= static_cast<int>(place.rowLines.size())) {
      // The stored column is the one just before the picture: with 4 stored, x = 1 gives column 5.
      return Line(place.rowLines[y - 1], place.rowColumns[y - 1] + x);
    }
    // A row the source's picture lacks is placed at the board's own line.
    return Line(place.line, 1);
  }
  FindingPlace place = Board(b);
  place.cell = FindingPlace::Cell{x, y};
  return place;
}

FindingPlace Places::Stat(int b, int slot) const {
  if (source_ != nullptr) return Line(StatPlace(b, slot).line, 1);
  const StatRecord& s = world_.Boards[b].Stats[slot];
  FindingPlace place = Board(b);
  place.stat = FindingPlace::Stat{slot, s.X, s.Y};
  return place;
}

FindingPlace Places::Program(int b, int slot, int line, int column) const {
  if (source_ != nullptr) {
    const SourcePlaces::StatPlace& place = StatPlace(b, slot);
    return Line(place.programLine + line, place.programIndent + column);
  }
  FindingPlace place = Stat(b, slot);
  place.programLine = line;
  place.column = column;
  return place;
}

FindingPlace Places::Line(int line, int column) const {
  if (line <= 0) return File();
  FindingPlace place;
  place.line = line;
  place.column = column;
  return place;
}

SourcePlaces::StatPlace Places::StatPlace(int b, int slot) const {
  const auto& stats = BoardPlace(b).stats;
  // A slot beyond the source's stats gets a default place instead of an index past the end.
  return slot < static_cast<int>(stats.size()) ? stats[slot] : SourcePlaces::StatPlace{};
}

}  // namespace kelmo::worldtools
