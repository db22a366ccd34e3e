#include "platform/terminal/key_decoder.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace kelmo {
namespace {

constexpr int kF1Usage = 58;
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kEsc = 0x1B;
// Longer unfinished sequences are noise and are dropped.
constexpr size_t kMaxSequence = 32;

int32_t Elapsed(int32_t now, int32_t since) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since));
}

// A control byte that stands for Ctrl + a letter (not Tab, Enter or Backspace, which
// have bytes of their own).
bool CtrlLetter(uint8_t byte) {
  return byte >= 1 && byte <= 26 && KeyTyping(byte).code == LetterKey(static_cast<char32_t>('a' + byte - 1));
}

void DecodeChar(KeyDecoder& decoder, uint8_t byte, std::vector<KeyPress>& out, bool alt = false) {
  if (byte == kCtrlC && !decoder.controlCIsKey) {
    decoder.interrupt = true;
    return;
  }
  if (const TypedKey key = KeyTyping(byte); key.code != 0)
    out.push_back({key.code, key.shift, false, CtrlLetter(byte), alt});
}

// A character beyond ASCII, typed with no key; nothing when the font lacks it.
void TypeCharacter(char32_t c, std::vector<KeyPress>& out) {
  if (const int code = Cp437FromTypedCharacter(c); code >= 0) out.push_back({0, false, false, false, false, static_cast<uint8_t>(code)});
}

// The bytes a UTF-8 character starting with `lead` takes; 0 when `lead` starts none.
size_t Utf8Length(uint8_t lead) { return lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0; }

// An SGR mouse report: "<" button ; column ; row, final M (press, move) or m (release).
// The button's bits: 0 to 2 left, middle, right (3 none), 32 a move, 64 the wheel.
void DecodeMouse(KeyDecoder& decoder, std::string_view params, char final) {
  int field[3] = {0, 0, 0};
  int at = 0;
  for (char c : params.substr(1)) {
    if (c == ';') {
      if (++at == 3) return;
    } else if (c >= '0' && c <= '9') {
      if (field[at] < 100000) field[at] = field[at] * 10 + (c - '0');
    } else {
      return;
    }
  }
  if (at != 2 || decoder.pointers.size() >= kMostTerminalPointers) return;
  constexpr uint8_t kButtons[4] = {kPointerLeft, kPointerMiddle, kPointerRight, 0};
  const int code = field[0];
  TerminalPointer p;
  p.column = field[1];
  p.row = field[2];
  if ((code & 64) != 0) {
    if ((code & 3) > 1) return;  // sideways wheels
    p.action = PointerAction::Wheel;
    p.wheel = (code & 1) == 0 ? 1 : -1;
  } else if ((code & 32) != 0) {
    p.action = PointerAction::Move;
    p.buttons = kButtons[code & 3];
  } else {
    p.action = final == 'm' ? PointerAction::Release : PointerAction::Press;
    p.buttons = kButtons[code & 3];
    if (p.buttons == 0) return;
  }
  decoder.pointers.push_back(p);
}

// The parameters of a CSI sequence: "1;2:3" has the fields 1 and 2, and 3 as the
// sub-field of the second (an empty field is 0).
struct CsiFields {
  int number[2] = {0, 0};
  int event = 1;  // sub-field of the modifier field: 1 press, 2 repeat, 3 release
};

CsiFields ParseFields(std::string_view params) {
  CsiFields f;
  int field = 0;
  int subField = 0;
  for (char c : params) {
    if (c == ';') {
      ++field;
      subField = 0;
    } else if (c == ':') {
      if (++subField == 1 && field == 1) f.event = 0;
    } else if (c >= '0' && c <= '9') {
      int* value = subField == 0 && field < 2 ? &f.number[field]
                   : subField == 1 && field == 1 ? &f.event
                                                 : nullptr;
      if (value != nullptr && *value < 100000) *value = *value * 10 + (c - '0');
    }
  }
  return f;
}

uint8_t TildeKey(int number) {
  // Some terminals send 7 and 8 for Home and End.
  if (number == 7 || number == 8) number -= 6;
  const KeyInfo* key = KeyByTilde(number);
  return key ? key->code : 0;
}

// Cursor and function keys by the final byte of their CSI or SS3 sequence. The keypad's
// Enter acts as Enter.
uint8_t FinalKey(char final) {
  const KeyInfo* key = KeyByFinal(final);
  if (!key) return 0;
  return KeypadAsMainKey(key->code, true);
}

// The key of a key event report, by the code point it carries; 0 for none.
uint8_t CodePointKey(int codePoint, bool& shift) {
  if (const KeyInfo* key = KeyByCodePoint(codePoint)) return KeypadAsMainKey(key->code, true);
  if (codePoint < 0 || codePoint > 0x7F) return 0;
  const TypedKey typed = KeyTyping(static_cast<unsigned char>(codePoint));
  shift = shift || typed.shift;
  return typed.code;
}

void DecodeCsi(KeyDecoder& decoder, std::string_view params, char final,
               std::vector<KeyPress>& out) {
  // Private parameter prefixes mark reports and replies, not keys; one is the answer
  // to the question whether key events can be reported.
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
    if (params[0] == '?' && final == 'u') decoder.keyEventsOffered = true;
    if (params[0] == '<' && (final == 'M' || final == 'm')) DecodeMouse(decoder, params, final);
    return;
  }
  const CsiFields f = ParseFields(params);
  // The modifier field is 1 + a bit set: Shift 1, Alt 2, Ctrl 4, ...
  const int modifiers = f.number[1] > 1 ? f.number[1] - 1 : 0;
  bool shift = (modifiers & 1) != 0;
  const bool alt = (modifiers & 2) != 0;
  const bool control = (modifiers & 4) != 0;
  const bool release = f.event == 3;
  uint8_t code = 0;
  if (final == 'u') {
    if (f.number[0] == 'c' && control && !decoder.controlCIsKey) {  // Ctrl+C
      if (!release) decoder.interrupt = true;
      return;
    }
    code = CodePointKey(f.number[0], shift);
    if (code == 0 && f.number[0] > 0x7F && !control && !alt && !release) TypeCharacter(static_cast<char32_t>(f.number[0]), out);
  } else if (final == 'Z') {  // back tab
    code = KeyTyping('\t').code;
    shift = true;
  } else if (final != 'M') {  // CSI M starts a mouse report
    code = final == '~' ? TildeKey(f.number[0]) : FinalKey(final);
  }
  if (code != 0) out.push_back({code, shift, release, control, alt});
}

// Decodes the escape sequence at the start of `s` (s[0] is ESC). Returns the number of
// bytes it takes, or 0 when it is not complete yet.
size_t DecodeEscape(KeyDecoder& decoder, std::string_view s, std::vector<KeyPress>& out) {
  if (s.size() < 2) return 0;
  const char kind = s[1];
  if (kind == static_cast<char>(kEsc)) {  // ESC ESC: the first is the Escape key
    out.push_back({KeyEscape, false});
    return 1;
  }
  if (kind == 'O') {  // SS3: application-mode cursor keys, F1 to F4, keypad Enter
    if (s.size() < 3) return 0;
    const uint8_t code = FinalKey(s[2]);
    if (code != 0) out.push_back({code, false});
    return 3;
  }
  if (kind != '[') {  // Alt + key
    DecodeChar(decoder, static_cast<uint8_t>(kind), out, true);
    return 2;
  }
  if (s.size() < 3) return 0;
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') out.push_back({KeyByUsage(kF1Usage + (s[3] - 'A'))->code, false});
    return 4;
  }
  size_t j = 2;
  while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x3F) ++j;
  if (j == s.size()) return s.size() > kMaxSequence ? s.size() : 0;
  if (s[j] < 0x40 || s[j] > 0x7E) return j;  // broken off: drop what came before
  DecodeCsi(decoder, s.substr(2, j - 2), s[j], out);
  return j + 1;
}

}  // namespace

void DecodeKeys(KeyDecoder& decoder, std::string_view bytes, int32_t now,
                std::vector<KeyPress>& out) {
  const bool continuing = !decoder.pending.empty();
  std::string input = std::move(decoder.pending);
  decoder.pending.clear();
  input.append(bytes);
  size_t i = 0;
  while (i < input.size()) {
    const auto byte = static_cast<uint8_t>(input[i]);
    if (byte >= 0x80) {
      const std::string_view rest = std::string_view(input).substr(i);
      const Utf8Character c = DecodeUtf8(rest);
      if (c.length > 0) {
        TypeCharacter(c.codePoint, out);
        i += c.length;
        continue;
      }
      // The start of a character whose other bytes are still to come waits for them.
      const size_t length = Utf8Length(byte);
      bool cut = length > rest.size();
      for (size_t j = 1; cut && j < rest.size(); ++j) cut = (static_cast<uint8_t>(rest[j]) & 0xC0) == 0x80;
      if (cut) {
        decoder.pending = std::string(rest);
        return;
      }
      ++i;  // no UTF-8
      continue;
    }
    if (byte != kEsc) {
      DecodeChar(decoder, byte, out);
      ++i;
      continue;
    }
    const size_t taken = DecodeEscape(decoder, std::string_view(input).substr(i), out);
    if (taken == 0) {
      if (!(continuing && i == 0)) decoder.pendingSince = now;
      decoder.pending = input.substr(i);
      return;
    }
    i += taken;
  }
}

namespace {
bool EscapePending(const KeyDecoder& decoder) { return !decoder.pending.empty() && decoder.pending[0] == static_cast<char>(kEsc); }
}  // namespace

void ExpireEscape(KeyDecoder& decoder, int32_t now, std::vector<KeyPress>& out) {
  if (!EscapePending(decoder) || Elapsed(now, decoder.pendingSince) < kEscapeTimeout) return;
  const std::string rest = decoder.pending.substr(1);
  decoder.pending.clear();
  out.push_back({KeyEscape, false});
  DecodeKeys(decoder, rest, now, out);
}

int32_t EscapeWait(const KeyDecoder& decoder, int32_t now) {
  if (!EscapePending(decoder)) return -1;
  const int32_t left = kEscapeTimeout - Elapsed(now, decoder.pendingSince);
  return left > 0 ? left : 0;
}

}  // namespace kelmo
