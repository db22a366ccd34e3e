/*
 * Tells apart and takes apart the text of an object's program. StatementAt needs one character to
 * say what starts at a position, ReadStep reads a '/' step and returns in `next` where reading
 * goes on, and ReadMessageLine splits a line of message text into its kind, shown part and label.
 * No state is kept between calls.
 */
#include "object/object.h"

namespace kelmo {

StatementKind StatementAt(const ProgramView& program, int position) {
  switch (program.At(position)) {
    case '#': return StatementKind::Command;
    case '@':
    case '\'':
    case ':': return StatementKind::SkippedLine;
    case CR: return StatementKind::EmptyLine;
    case '/': return StatementKind::Step;
    default: return StatementKind::Text;
  }
}

StepStatement ReadStep(const ProgramView& program, int position) {
  StepStatement step;
  // Setting bit 0x20 folds 'N' (0x4E) to 'n' (0x6E), so either case is read.
  switch (program.At(position + 1) | 0x20) {
    case 'n': step.dy = -1; break;
    case 'e': step.dx = 1; break;
    case 's': step.dy = 1; break;
    case 'w': step.dx = -1; break;
    case 'i':
      step.direction = step.idle = true;
      step.next = position + 2;
      return step;
    default:
      step.next = position + 1;
      return step;
  }
  step.direction = true;
  step.next = position + 2;
  // The step takes the CR after it along: "/n" at 10 with a CR at 12 gives 13. "/i" has returned
  // by now, with `next` still on the CR.
  if (program.At(step.next) == CR) step.next += 1;
  return step;
}

MessageLine ReadMessageLine(std::string_view line) {
  MessageLine read;
  read.shown = line;
  if (line.empty()) return read;
  if (line[0] == '$') {
    read.kind = MessageLine::Kind::Heading;
    read.shown = line.substr(1);
  } else if (line[0] == '!') {
    read.kind = MessageLine::Kind::Choice;
    const size_t semicolon = line.find(';');
    if (semicolon == std::string_view::npos) return read;
    read.shown = line.substr(semicolon + 1);
    // "!door;Open it" has its semicolon at 5, giving label "door" and shown text "Open it";
    // "!;Open it" gets no label.
    if (semicolon >= 2) read.label = line.substr(1, semicolon - 1), read.labelAt = 1;
  }
  return read;
}

}  // namespace kelmo
