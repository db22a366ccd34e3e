#include "worldtext/check_context.h"

namespace kelmo::worldtools {

Where Places::Keys() const {
  if (source_ != nullptr && source_->keysLine > 0) return Line(source_->keysLine, 1);
  return File();
}

Where Places::StartBoard() const {
  if (source_ != nullptr && source_->startBoardLine > 0) return Line(source_->startBoardLine, source_->startBoardColumn);
  return File();
}

Where Places::Board(int b) const {
  if (source_ != nullptr) return Line(BoardPlace(b).line, 1);
  const std::string& title = world_.Boards[b].Title;
  return {path_ + ": board " + std::to_string(b) + (title.empty() ? "" : " (" + ShownText(title) + ")"), {b, 0, 0}};
}

Where Places::Exits(int b) const {
  if (source_ != nullptr) return Line(BoardPlace(b).exitsLine, 1);
  return Board(b);
}

Where Places::Cell(int b, int x, int y) const {
  if (source_ != nullptr) {
    const SourcePlaces::BoardPlace& place = BoardPlace(b);
    if (y >= 1 && y <= static_cast<int>(place.rowLines.size())) {
      return Line(place.rowLines[y - 1], place.rowColumns[y - 1] + x);
    }
    return Line(place.line, 1);
  }
  return {Board(b).text + ", at " + std::to_string(x) + "," + std::to_string(y), {b, 0, 0}};
}

Where Places::Stat(int b, int slot) const {
  if (source_ != nullptr) return Line(StatPlace(b, slot).line, 1);
  const StatRecord& s = world_.Boards[b].Stats[slot];
  return {Board(b).text + ", stat at " + std::to_string(s.X) + "," + std::to_string(s.Y), {b, slot + 1, 0}};
}

Where Places::Program(int b, int slot, int line, int column) const {
  if (source_ != nullptr) {
    const SourcePlaces::StatPlace& place = StatPlace(b, slot);
    return Line(place.programLine + line, place.programIndent + column);
  }
  return {Stat(b, slot).text + ", program line " + std::to_string(line), {b, slot + 1, line}};
}

Where Places::Line(int line, int column) const {
  if (line <= 0) return File();
  return {path_ + ":" + std::to_string(line) + ":" + std::to_string(column), {line, column, 0}};
}

SourcePlaces::StatPlace Places::StatPlace(int b, int slot) const {
  const auto& stats = BoardPlace(b).stats;
  return slot < static_cast<int>(stats.size()) ? stats[slot] : SourcePlaces::StatPlace{};
}

}  // namespace kelmo::worldtools
