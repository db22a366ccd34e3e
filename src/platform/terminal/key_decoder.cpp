#include "platform/terminal/key_decoder.h"

#include <array>

namespace kelmo {
namespace {

constexpr uint8_t kEscape = 1;
constexpr uint8_t kBackspace = 14;
constexpr uint8_t kTab = 15;
constexpr uint8_t kEnter = 28;
constexpr uint8_t kLeftShift = 42;
constexpr uint8_t kRightShift = 54;
constexpr uint8_t kSpace = 57;
constexpr uint8_t kPrintScreen = 183;
constexpr uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kF11 = 87;
constexpr uint8_t kF12 = 88;
constexpr uint8_t kHome = 199;
constexpr uint8_t kUp = 200;
constexpr uint8_t kPageUp = 201;
constexpr uint8_t kLeft = 203;
constexpr uint8_t kRight = 205;
constexpr uint8_t kEnd = 207;
constexpr uint8_t kDown = 208;
constexpr uint8_t kPageDown = 209;
constexpr uint8_t kInsert = 210;
constexpr uint8_t kDelete = 211;

constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kEsc = 0x1B;
// Longer unfinished sequences are noise and are dropped.
constexpr size_t kMaxSequence = 32;

// The key (and Shift) behind each ASCII byte, on a US layout.
constexpr std::array<KeyPress, 128> kCharKeys = [] {
  std::array<KeyPress, 128> t{};
  constexpr uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int i = 0; i < 26; ++i) {
    t['a' + i] = {letters[i], false};
    t['A' + i] = {letters[i], true};
  }
  constexpr char digits[] = "1234567890";
  constexpr char shiftedDigits[] = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    t[static_cast<uint8_t>(digits[i])] = {static_cast<uint8_t>(2 + i), false};
    t[static_cast<uint8_t>(shiftedDigits[i])] = {static_cast<uint8_t>(2 + i), true};
  }
  struct Punctuation {
    char plain, shifted;
    uint8_t code;
  };
  constexpr Punctuation punctuation[] = {{'-', '_', 12}, {'=', '+', 13}, {'[', '{', 26},
                                         {']', '}', 27}, {';', ':', 39}, {'\'', '"', 40},
                                         {'`', '~', 41}, {'\\', '|', 43}, {',', '<', 51},
                                         {'.', '>', 52}, {'/', '?', 53}};
  for (const Punctuation& p : punctuation) {
    t[static_cast<uint8_t>(p.plain)] = {p.code, false};
    t[static_cast<uint8_t>(p.shifted)] = {p.code, true};
  }
  t[' '] = {kSpace, false};
  t['\r'] = t['\n'] = {kEnter, false};
  t['\t'] = {kTab, false};
  t[0x7F] = t[0x08] = {kBackspace, false};
  // Ctrl + letter arrives as a control byte: the letter's key.
  for (int i = 1; i <= 26; ++i)
    if (t[i].code == 0) t[i] = {letters[i - 1], false};
  return t;
}();

int32_t Elapsed(int32_t now, int32_t since) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since));
}

void DecodeChar(KeyDecoder& decoder, uint8_t byte, std::vector<KeyPress>& out) {
  if (byte == kCtrlC) {
    decoder.interrupt = true;
    return;
  }
  if (byte < kCharKeys.size() && kCharKeys[byte].code != 0) out.push_back(kCharKeys[byte]);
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
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint8_t>(kF1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint8_t>(kF1 + number - 12);
    case 23: return kF11;
    case 24: return kF12;
    default: return 0;
  }
}

// Cursor and function keys shared by the CSI and SS3 forms, by final byte.
uint8_t FinalKey(char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<uint8_t>(kF1 + (final - 'P'));
    default: return 0;
  }
}

// The key of a key event report, by the code point it carries; 0 for none.
uint8_t CodePointKey(int codePoint, bool& shift) {
  switch (codePoint) {
    case 27: return kEscape;
    case 57441: return kLeftShift;
    case 57447: return kRightShift;
    case 57414: return kEnter;  // keypad Enter
    case 57361: return kPrintScreen;
    default: break;
  }
  if (codePoint < 0 || codePoint >= static_cast<int>(kCharKeys.size())) return 0;
  shift = shift || kCharKeys[codePoint].shift;
  return kCharKeys[codePoint].code;
}

void DecodeCsi(KeyDecoder& decoder, std::string_view params, char final,
               std::vector<KeyPress>& out) {
  // Private parameter prefixes mark reports and replies, not keys; one is the answer
  // to the question whether key events can be reported.
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
    if (params[0] == '?' && final == 'u') decoder.keyEventsOffered = true;
    return;
  }
  const CsiFields f = ParseFields(params);
  // The modifier field is 1 + a bit set: Shift 1, Alt 2, Ctrl 4, ...
  const int modifiers = f.number[1] > 1 ? f.number[1] - 1 : 0;
  bool shift = (modifiers & 1) != 0;
  const bool release = f.event == 3;
  uint8_t code = 0;
  if (final == 'u') {
    if (f.number[0] == 'c' && (modifiers & 4) != 0) {  // Ctrl+C
      if (!release) decoder.interrupt = true;
      return;
    }
    code = CodePointKey(f.number[0], shift);
  } else if (final == 'Z') {  // back tab
    code = kTab;
    shift = true;
  } else {
    code = final == '~' ? TildeKey(f.number[0]) : FinalKey(final);
  }
  if (code != 0) out.push_back({code, shift, release});
}

// Decodes the escape sequence at the start of `s` (s[0] is ESC). Returns the number of
// bytes it takes, or 0 when it is not complete yet.
size_t DecodeEscape(KeyDecoder& decoder, std::string_view s, std::vector<KeyPress>& out) {
  if (s.size() < 2) return 0;
  const char kind = s[1];
  if (kind == static_cast<char>(kEsc)) {  // ESC ESC: the first is the Escape key
    out.push_back({kEscape, false});
    return 1;
  }
  if (kind == 'O') {  // SS3: application-mode cursor keys, F1 to F4, keypad Enter
    if (s.size() < 3) return 0;
    const uint8_t code = s[2] == 'M' ? kEnter : FinalKey(s[2]);
    if (code != 0) out.push_back({code, false});
    return 3;
  }
  if (kind != '[') {  // Alt + key: the key
    DecodeChar(decoder, static_cast<uint8_t>(kind), out);
    return 2;
  }
  if (s.size() < 3) return 0;
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') out.push_back({static_cast<uint8_t>(kF1 + (s[3] - 'A')), false});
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

void ExpireEscape(KeyDecoder& decoder, int32_t now, std::vector<KeyPress>& out) {
  if (decoder.pending.empty() || Elapsed(now, decoder.pendingSince) < kEscapeTimeout) return;
  const std::string rest = decoder.pending.substr(1);
  decoder.pending.clear();
  out.push_back({kEscape, false});
  DecodeKeys(decoder, rest, now, out);
}

int32_t EscapeWait(const KeyDecoder& decoder, int32_t now) {
  if (decoder.pending.empty()) return -1;
  const int32_t left = kEscapeTimeout - Elapsed(now, decoder.pendingSince);
  return left > 0 ? left : 0;
}

}  // namespace kelmo
