// JSON output and the two JSON readers (copying and in place).

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "core/LogSystem.h"

namespace {

void AppendTabs(std::string& output, int depth) { output.append(static_cast<size_t>(depth), '\t'); }

void AppendJsonString(std::string& output, const char* text) {
  output.push_back('"');
  for (const char* c = text ? text : ""; *c; ++c) {
    switch (*c) {
      case '\b': output += "\\b"; break;
      case '\t': output += "\\t"; break;
      case '\n': output += "\\n"; break;
      case '\f': output += "\\f"; break;
      case '\r': output += "\\r"; break;
      case '"': output += "\\\""; break;
      case '/': output += "\\/"; break;
      case '\\': output += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(*c) < 0x20) {
          char escape[8];
          snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(*c)));
          output += escape;
        } else {
          output.push_back(*c);
        }
    }
  }
  output.push_back('"');
}

// "%g", with ".0" added when the text would read back as an Int, and 0 for
// infinities and NaN (JSON has no text for them).
void AppendJsonFloat(std::string& output, float number) {
  if (!std::isfinite(number)) {
    output.push_back('0');
    return;
  }
  char text[32];
  snprintf(text, sizeof text, "%g", static_cast<double>(number));
  output += text;
  if (!strpbrk(text, ".eE")) output += ".0";
}

void AppendScalar(std::string& output, const CKeyValues* node) {
  char text[16];
  switch (node->Type()) {
    case KeyValueType::Bool: output += node->BoolValue() ? "true" : "false"; break;
    case KeyValueType::Int:
      snprintf(text, sizeof text, "%d", node->IntValue());
      output += text;
      break;
    case KeyValueType::Float: AppendJsonFloat(output, node->FloatValue()); break;
    case KeyValueType::String: AppendJsonString(output, node->StringValue()); break;
    default: output += "null";
  }
}

char ClosingBracket(const CKeyValues* container) { return container->Type() == KeyValueType::Object ? '}' : ']'; }

}  // namespace

// Iterative over both siblings and depth: one frame per open container.
void CKeyValues::WriteJson(std::string& output, const CKeyValues* node, bool compact, int depth) {
  std::vector<const CKeyValues*> open;
  const CKeyValues* current = node;
  while (current) {
    const int level = depth + static_cast<int>(open.size());
    // 1.-3. Indentation, key and value; a container with children is entered.
    if (!compact) AppendTabs(output, level);
    if (current->key) {
      AppendJsonString(output, current->key);
      output += compact ? ":" : ": ";
    }
    if (current->IsContainer()) {
      output.push_back(current->type == KeyValueType::Object ? '{' : '[');
      if (!compact) output.push_back('\n');
      if (current->value.firstChild) {
        open.push_back(current);
        current = current->value.firstChild;
        continue;
      }
      if (!compact) AppendTabs(output, level);
      output.push_back(ClosingBracket(current));
    } else {
      AppendScalar(output, current);
    }
    // 4. The next sibling, closing every container whose last child this was.
    while (!current->next && !open.empty()) {
      current = open.back();
      open.pop_back();
      if (!compact) {
        output.push_back('\n');
        AppendTabs(output, depth + static_cast<int>(open.size()));
      }
      output.push_back(ClosingBracket(current));
    }
    current = current->next;
    if (current) output += compact ? "," : ",\n";
  }
}

// One parse of either flavour. In place, keys and strings are unescaped inside
// the buffer and borrowed by the nodes; otherwise they are copied.
class KeyValuesJsonReader {
 public:
  KeyValuesJsonReader(const char* text, char* writable, size_t length)
      : text(text), writable(writable), length(length) {}

  CKeyValues* Parse();
  // Whether the root container was closed (not cut off by the end of the text).
  bool RootClosed() const { return root && stack.empty(); }

 private:
  struct OpenContainer {
    CKeyValues* container;
    CKeyValues* lastChild;  // appending stays linear in the number of children
  };

  bool AtEnd() const { return position >= length || text[position] == '\0'; }
  char Peek() const { return text[position]; }
  bool IsTokenEnd(size_t at) const {
    if (at >= length) return true;
    const char c = text[at];
    return c == '\0' || c == '\t' || c == '\r' || c == '\n' || c == ' ' || c == ',' || c == ']' || c == '}';
  }
  void SkipWhiteSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) ++position;
  }
  bool SkipLiteral(const char* literal) {
    const size_t literalLength = strlen(literal);
    if (length - position < literalLength || memcmp(text + position, literal, literalLength) != 0) return false;
    position += literalLength;
    return true;
  }

  bool ReadRoot();
  void ReadToken();
  void OpenNew(KeyValueType type);
  void Close();
  void ReadStringToken();
  bool ReadString();
  void Emit(char c);
  void EmitUtf8(uint32_t codePoint);
  uint32_t ReadHexDigits();
  uint32_t ReadEscapedCodePoint();
  void ReadNumber();
  CKeyValues* NewValueNode();
  // Adds node to the top container (deletes it inside a skipped container).
  void Append(CKeyValues* node);
  void AppendBool(bool flag);

  const char* text;
  char* writable;  // the same buffer as text when parsing in place, else none
  size_t length;
  size_t position = 0;

  CKeyValues* root = nullptr;
  std::vector<OpenContainer> stack;
  int skippedDepth = 0;  // containers opened beyond kMaxJsonDepth, not built

  // The string just read: in place it is writable + stringStart, else scratch.
  std::string scratch;
  size_t stringStart = 0;
  size_t written = 0;

  bool hasPendingKey = false;
  std::string pendingKey;
  char* pendingBorrowedKey = nullptr;
};

CKeyValues* KeyValuesJsonReader::Parse() {
  if (!ReadRoot()) return nullptr;
  while (!stack.empty()) {
    SkipWhiteSpace();
    if (AtEnd()) break;
    ReadToken();
  }
  return root;
}

bool KeyValuesJsonReader::ReadRoot() {
  if (!text) return false;
  SkipLiteral("\xEF\xBB\xBF");  // the byte order mark some editors write
  SkipWhiteSpace();
  if (AtEnd() || (Peek() != '{' && Peek() != '[')) {
    Log(kLogCore, kLogWarning, "JSON text does not begin with '{' or '['\n");
    return false;
  }
  OpenNew(Peek() == '{' ? KeyValueType::Object : KeyValueType::Array);
  ++position;
  return true;
}

void KeyValuesJsonReader::ReadToken() {
  const char c = Peek();
  if (c == '{' || c == '[') {
    ++position;
    OpenNew(c == '{' ? KeyValueType::Object : KeyValueType::Array);
  } else if (c == '}' || c == ']') {
    ++position;
    Close();
  } else if (c == '"') {
    ReadStringToken();
  } else if (c == '-' || (c >= '0' && c <= '9')) {
    ReadNumber();
  } else if (SkipLiteral("true")) {
    AppendBool(true);
  } else if (SkipLiteral("false")) {
    AppendBool(false);
  } else if (SkipLiteral("null")) {
    Append(NewValueNode());
  } else {
    ++position;  // ",", ":" and anything unknown
  }
}

void KeyValuesJsonReader::OpenNew(KeyValueType type) {
  if (skippedDepth > 0 || static_cast<int>(stack.size()) >= CKeyValues::kMaxJsonDepth) {
    if (skippedDepth++ == 0)
      Log(kLogCore, kLogWarning, "JSON nested deeper than %d levels: skipping the deeper values\n",
          CKeyValues::kMaxJsonDepth);
    hasPendingKey = false;
    return;
  }
  CKeyValues* container = NewValueNode();
  container->type = type;
  container->value.firstChild = nullptr;
  if (root)
    Append(container);
  else
    root = container;
  stack.push_back({container, nullptr});
}

// The root closing ends the parse (the loop sees an empty stack).
void KeyValuesJsonReader::Close() {
  hasPendingKey = false;
  if (skippedDepth > 0) {
    --skippedDepth;
    return;
  }
  if (!stack.empty()) stack.pop_back();
}

// A key when the top container is an Object without a pending key, else a
// String value. A string the input ends inside is dropped.
void KeyValuesJsonReader::ReadStringToken() {
  if (!ReadString()) return;
  if (skippedDepth > 0) return;
  char* borrowed = writable ? writable + stringStart : nullptr;
  if (!hasPendingKey && stack.back().container->type == KeyValueType::Object) {
    hasPendingKey = true;
    if (borrowed)
      pendingBorrowedKey = borrowed;
    else
      pendingKey = scratch;
    return;
  }
  CKeyValues* node = NewValueNode();
  if (borrowed)
    node->AdoptBorrowedString(borrowed);
  else
    node->SetString(scratch.c_str());
  Append(node);
}

bool KeyValuesJsonReader::ReadString() {
  ++position;  // the opening quote
  scratch.clear();
  stringStart = written = position;
  while (position < length) {
    const char c = text[position++];
    if (c == '"') {
      if (writable) writable[written] = '\0';  // at or before the closing quote
      return true;
    }
    if (c == '\0') return false;
    if (c != '\\') {
      Emit(c);
      continue;
    }
    if (position >= length) return false;
    const char escaped = text[position++];
    switch (escaped) {
      case 'b': Emit('\b'); break;
      case 'f': Emit('\f'); break;
      case 'n': Emit('\n'); break;
      case 'r': Emit('\r'); break;
      case 't': Emit('\t'); break;
      case 'u': {
        // A zero byte would end the text early: \u0000 is left out.
        const uint32_t codePoint = ReadEscapedCodePoint();
        if (codePoint != 0) EmitUtf8(codePoint);
        break;
      }
      default: Emit(escaped);  // \" \\ \/ and any other character as itself
    }
  }
  return false;
}

// In place the output never overtakes the input: every escape is at least as
// long as the bytes it stands for.
void KeyValuesJsonReader::Emit(char c) {
  if (writable)
    writable[written++] = c;
  else
    scratch.push_back(c);
}

// Up to four hexadecimal digits, fewer when the input ends or another
// character comes first.
uint32_t KeyValuesJsonReader::ReadHexDigits() {
  uint32_t value = 0;
  for (int i = 0; i < 4 && position < length; ++i) {
    const char c = text[position];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      break;
    value = value * 16 + digit;
    ++position;
  }
  return value;
}

// After "\u": a code point, joining a surrogate pair; a lone surrogate is U+FFFD.
uint32_t KeyValuesJsonReader::ReadEscapedCodePoint() {
  const uint32_t first = ReadHexDigits();
  if (first < 0xD800 || first > 0xDFFF) return first;
  if (first <= 0xDBFF && length - position >= 2 && text[position] == '\\' && text[position + 1] == 'u') {
    const size_t rewind = position;
    position += 2;
    const uint32_t second = ReadHexDigits();
    if (second >= 0xDC00 && second <= 0xDFFF) return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    position = rewind;
  }
  return 0xFFFD;
}

void KeyValuesJsonReader::EmitUtf8(uint32_t codePoint) {
  if (codePoint < 0x80) {
    Emit(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    Emit(static_cast<char>(0xC0 | (codePoint >> 6)));
    Emit(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    Emit(static_cast<char>(0xE0 | (codePoint >> 12)));
    Emit(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    Emit(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    Emit(static_cast<char>(0xF0 | (codePoint >> 18)));
    Emit(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    Emit(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    Emit(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// Int unless the token holds ".", "e" or "E": optional sign, integer digits,
// optional fraction, optional exponent. Digits accumulate in 64 bits and the
// exponent saturates, so no token takes long to read; a float's digits and
// exponent are combined in double precision so that written floats read back
// as the same float.
void KeyValuesJsonReader::ReadNumber() {
  size_t end = position;
  bool isFloat = false;
  while (!IsTokenEnd(end)) {
    const char c = text[end++];
    if (c == '.' || c == 'e' || c == 'E') isFloat = true;
  }
  size_t at = position;
  position = end;
  if (skippedDepth > 0) return;
  const bool negative = text[at] == '-';
  if (negative) ++at;
  uint64_t digits = 0;
  int decimalExponent = 0;  // digits * 10^decimalExponent
  auto addDigit = [&](char c, bool fraction) {
    if (digits <= (UINT64_MAX - 9) / 10) {
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (fraction) --decimalExponent;
    } else if (!fraction) {
      ++decimalExponent;
    }
  };
  for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at) addDigit(text[at], false);
  if (!isFloat) {
    const int64_t magnitude =
        decimalExponent > 0 || digits > uint64_t(INT32_MAX) + 1 ? int64_t(INT32_MAX) + 1 : int64_t(digits);
    const int64_t signedValue = negative ? -magnitude : magnitude;
    CKeyValues* node = NewValueNode();
    node->SetInt(static_cast<int32_t>(signedValue > INT32_MAX ? INT32_MAX : signedValue));
    Append(node);
    return;
  }
  if (at < end && text[at] == '.')
    for (++at; at < end && text[at] >= '0' && text[at] <= '9'; ++at) addDigit(text[at], true);
  if (at < end && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < end && text[at] == '-';
    if (at < end && (text[at] == '-' || text[at] == '+')) ++at;
    int exponent = 0;
    for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at)
      if (exponent < 100000) exponent = exponent * 10 + (text[at] - '0');
    decimalExponent += negativeExponent ? -exponent : exponent;
  }
  double number = static_cast<double>(digits);
  if (number != 0.0) {
    double scale = 1.0;
    for (int i = 0; i < (decimalExponent < 0 ? -decimalExponent : decimalExponent) && i < 400; ++i) scale *= 10.0;
    number = decimalExponent < 0 ? number / scale : number * scale;
  }
  if (negative) number = -number;
  const float real = std::fabs(number) <= FLT_MAX ? static_cast<float>(number) : (number > 0 ? INFINITY : -INFINITY);
  CKeyValues* node = NewValueNode();
  node->SetFloat(real);
  Append(node);
}

CKeyValues* KeyValuesJsonReader::NewValueNode() {
  CKeyValues* node = new CKeyValues();
  if (hasPendingKey) {
    if (pendingBorrowedKey)
      node->AdoptBorrowedKey(pendingBorrowedKey);
    else
      node->SetKey(pendingKey.c_str());
  }
  hasPendingKey = false;
  pendingBorrowedKey = nullptr;
  return node;
}

void KeyValuesJsonReader::AppendBool(bool flag) {
  CKeyValues* node = NewValueNode();
  node->SetBool(flag);
  Append(node);
}

void KeyValuesJsonReader::Append(CKeyValues* node) {
  if (skippedDepth > 0) {
    delete node;
    return;
  }
  OpenContainer& top = stack.back();
  if (top.lastChild)
    top.lastChild->next = node;
  else
    top.container->value.firstChild = node;
  top.lastChild = node;
}

CKeyValues* CKeyValues::ParseJson(const char* text, size_t length) {
  return KeyValuesJsonReader(text, nullptr, length).Parse();
}

CKeyValues* CKeyValues::ParseJsonInPlace(char* text, size_t length, bool* complete) {
  KeyValuesJsonReader reader(text, text, length);
  CKeyValues* root = reader.Parse();
  if (complete) *complete = root && reader.RootClosed();
  return root;
}
