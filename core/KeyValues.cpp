/*
 * Builds and edits a tree of keyed nodes in which each node owns its key, its value or children,
 * and the siblings after it. Path functions cut the path into segments and walk or extend the tree
 * one Object at a time, and the typed setters then replace the value of the node reached. Every
 * setter releases the old value first, so the type tag and the union always change together.
 * Deletion ends in one iterative routine, which needs links to be cleared before a node is
 * deleted. Copying, sorting and the checksum also avoid recursion by using vectors.
 */
#include "core/KeyValues.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/LogSystem.h"
#include "core/Lookup2Hash.h"

namespace {

// Turns none into "", so a String node filled through here always has text for strcmp and strlen
// to read. The copy comes from strdup and must be released with free.
char* CopyText(const char* text) { return strdup(text ? text : ""); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Splits path into segments one at a time: returns false when none is left.
bool NextSegment(const char*& cursor, const char*& segment, size_t& length) {
  // No path gives no segments, so FindPath then returns the node it started from.
  if (!cursor) return false;
  while (IsSeparator(*cursor)) ++cursor;
  // Reached for trailing separators too: "a//b/" yields "a", then "b", then ends here.
  if (*cursor == '\0') return false;
  segment = cursor;
  while (*cursor != '\0' && !IsSeparator(*cursor)) ++cursor;
  length = static_cast<size_t>(cursor - segment);
  return true;
}

bool KeyEquals(const char* key, const char* segment, size_t length) {
  // The terminator check rejects longer keys: segment "level1" matches the first 6 characters of
  // "level10", but key[6] is '0'. A shorter key already fails in strncmp, so key[length] is never
  // read past its end.
  return key && strncmp(key, segment, length) == 0 && key[length] == '\0';
}

CKeyValues* FindChildSegment(const CKeyValues* node, const char* segment, size_t length) {
  if (node->Type() != KeyValueType::Object) return nullptr;
  for (CKeyValues* child = node->FirstChild(); child; child = child->Next())
    if (KeyEquals(child->Key(), segment, length)) return child;
  return nullptr;
}

const char* KeyText(const CKeyValues* node) { return node->Key() ? node->Key() : ""; }

// -1, 0 or 1; the order SortChildren uses.
int CompareSortKeys(const CKeyValues* a, const CKeyValues* b) {
  const int typeA = a ? static_cast<int>(a->Type()) : 0;
  const int typeB = b ? static_cast<int>(b->Type()) : 0;
  if (typeA != typeB) return typeA < typeB ? -1 : 1;
  // The types are equal here, so when a is missing b is missing or Null. The reverse case, a Null
  // node against a missing b, reaches the default below, which does not touch b.
  if (!a) return 0;
  switch (a->Type()) {
    case KeyValueType::String: {
      const int order = strcmp(a->StringValue(), b->StringValue());
      // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
      return (order > 0) - (order < 0);
    }
    case KeyValueType::Float: {
      const float x = a->FloatValue(), y = b->FloatValue();
      return (x > y) - (x < y);
    }
    case KeyValueType::Int:
    case KeyValueType::Bool: {
      const int32_t x = a->IntValue(), y = b->IntValue();
      // Comparing instead of subtracting avoids overflow for Ints of opposite sign.
      return (x > y) - (x < y);
    }
    // Null nodes and containers tie, so the stable sort leaves them in their present order.
    default: return 0;
  }
}

}  // namespace

KeyValuePath FormatPath(const char* format, ...) {
  KeyValuePath path;
  va_list args;
  va_start(args, format);
  const int written = vsnprintf(path.text, sizeof path.text, format, args);
  va_end(args);
  // Only a formatting error is negative; a path that is too long returns its full length and stays
  // cut. After an error the empty path refers to the starting node itself.
  if (written < 0) path.text[0] = '\0';
  return path;
}

// A missing key stays none instead of becoming "", because BecomeContainerFor chooses Object or
// Array by whether the key exists.
CKeyValues::CKeyValues(const char* key) : key(key ? strdup(key) : nullptr) {}

CKeyValues::~CKeyValues() {
  if (!keyBorrowed) free(key);
  ReleaseValue();
  DestroyChain(next);
}

void CKeyValues::Destroy(CKeyValues* node) { delete node; }

// Deletes a chain without recursion: each node's children are spliced in
// front of the nodes still to delete, so every node is deleted childless and
// without a next.
void CKeyValues::DestroyChain(CKeyValues* first) {
  CKeyValues* pending = first;
  while (pending) {
    CKeyValues* node = pending;
    pending = node->next;
    // Without this the destructor would call DestroyChain for the rest of the list, which pending
    // still has to visit.
    node->next = nullptr;
    if (node->IsContainer() && node->value.firstChild) {
      CKeyValues* children = node->value.firstChild;
      node->value.firstChild = nullptr;
      // With A holding B and C, and D after A, the list becomes B, C, D once A is taken off. Each
      // child list is walked only once for its end, so the work stays linear.
      children->LastChildOfChain()->next = pending;
      pending = children;
    }
    delete node;
  }
}

CKeyValues* CKeyValues::LastChildOfChain() {
  CKeyValues* last = this;
  while (last->next) last = last->next;
  return last;
}

void CKeyValues::ReleaseValue() {
  if (type == KeyValueType::String && !textBorrowed) free(value.text);
  // Must run while type still names the old value, since IsContainer reads it.
  if (IsContainer()) DestroyChain(value.firstChild);
  textBorrowed = false;
  type = KeyValueType::Null;
  value = Value{};
}

void CKeyValues::SetKey(const char* newKey) {
  char* copy = newKey ? strdup(newKey) : nullptr;  // before freeing: newKey may be our own
  if (!keyBorrowed) free(key);
  keyBorrowed = false;
  key = copy;
}

void CKeyValues::AdoptBorrowedKey(char* borrowedKey) {
  // Frees an owned key before the pointer is replaced. The borrowed buffer must then outlive this
  // node or its next SetKey.
  SetKey(nullptr);
  key = borrowedKey;
  keyBorrowed = true;
}

void CKeyValues::AdoptBorrowedString(char* borrowedText) {
  ReleaseValue();
  type = KeyValueType::String;
  value.text = borrowedText;
  textBorrowed = true;
}

int CKeyValues::ChildCount() const {
  int count = 0;
  for (const CKeyValues* child = FirstChild(); child; child = child->next) ++count;
  return count;
}

uint32_t CKeyValues::ValueWord() const {
  switch (type) {
    case KeyValueType::Bool: return value.flag;
    case KeyValueType::Int: return static_cast<uint32_t>(value.number);
    case KeyValueType::Float: return std::bit_cast<uint32_t>(value.real);
    default: return 0;
  }
}

// Reinterprets bits: an Int 1 reads as about 1.4e-45 here, while GetFloat converts it to 1.0.
float CKeyValues::FloatValue() const { return std::bit_cast<float>(ValueWord()); }

void CKeyValues::SetInt(int32_t number) {
  ReleaseValue();
  type = KeyValueType::Int;
  value.number = number;
}

void CKeyValues::SetFloat(float number) {
  ReleaseValue();
  type = KeyValueType::Float;
  value.real = number;
}

void CKeyValues::SetBool(bool flag) {
  ReleaseValue();
  type = KeyValueType::Bool;
  value.flag = flag ? 1 : 0;
}

void CKeyValues::SetString(const char* text) {
  char* copy = CopyText(text);  // before releasing: text may be our own
  ReleaseValue();
  type = KeyValueType::String;
  value.text = copy;
}

void CKeyValues::SetObject() {
  if (type == KeyValueType::Object) return;
  if (type == KeyValueType::Array) {
    // Changing between container kinds only relabels the node, and its children stay linked. Those
    // without a key remain unreachable by FindChild.
    type = KeyValueType::Object;
    return;
  }
  ReleaseValue();
  type = KeyValueType::Object;
}

void CKeyValues::SetArray() {
  if (type == KeyValueType::Array) return;
  if (type == KeyValueType::Object) {
    type = KeyValueType::Array;
    return;
  }
  ReleaseValue();
  type = KeyValueType::Array;
}

int32_t CKeyValues::GetInt(const char* path, int32_t defaultValue) const {
  const CKeyValues* node = FindPath(path);
  return node && node->type == KeyValueType::Int ? node->value.number : defaultValue;
}

float CKeyValues::GetFloat(const char* path, float defaultValue) const {
  const CKeyValues* node = FindPath(path);
  if (!node) return defaultValue;
  if (node->type == KeyValueType::Float) return node->value.real;
  // Magnitudes above 2^24 may round: 16777217 becomes 16777216.
  if (node->type == KeyValueType::Int) return static_cast<float>(node->value.number);
  return defaultValue;
}

bool CKeyValues::GetBool(const char* path, bool defaultValue) const {
  const CKeyValues* node = FindPath(path);
  return node && node->type == KeyValueType::Bool ? node->value.flag != 0 : defaultValue;
}

const char* CKeyValues::GetString(const char* path, const char* defaultValue) const {
  const CKeyValues* node = FindPath(path);
  // The text still belongs to the node, so the pointer is valid only until that value is replaced
  // or the node deleted.
  return node && node->type == KeyValueType::String ? node->value.text : defaultValue;
}

CKeyValues* CKeyValues::FindChild(const char* childKey) const {
  // The key is not split at separators, so "a/b" here means one child with that exact key, unlike
  // in FindPath.
  return childKey ? FindChildSegment(this, childKey, strlen(childKey)) : nullptr;
}

CKeyValues* CKeyValues::FindPath(const char* path) const {
  const CKeyValues* node = this;
  const char* segment;
  size_t length;
  while (node && NextSegment(path, segment, length)) node = FindChildSegment(node, segment, length);
  return const_cast<CKeyValues*>(node);
}

CKeyValues* CKeyValues::GetOrCreatePath(const char* path) {
  CKeyValues* node = this;
  const char* segment;
  size_t length;
  while (NextSegment(path, segment, length)) {
    // Tested only while a segment remains, so an Array at the very end of the path is returned
    // intact.
    if (node->type == KeyValueType::Array) {
      // A keyed child in an Array would never be found again and writes as
      // invalid JSON: the Array on the way is replaced by an empty Object.
      Log(kLogCore, kLogDetailWarning, "CKeyValues: array '%s' on the path '%s' replaced by an object\n", KeyText(node),
          path);
      node->ReleaseValue();
      node->type = KeyValueType::Object;
      node->value.firstChild = nullptr;
    }
    CKeyValues* child = FindChildSegment(node, segment, length);
    if (!child) {
      child = new CKeyValues();
      // The segment is not zero-terminated, hence strndup. The key must be set before AddChild,
      // which makes a Null or scalar parent an Object only when the child has a key.
      child->key = strndup(segment, length);
      node->AddChild(child);
    }
    node = child;
  }
  return node;
}

bool CKeyValues::RemovePath(const char* path) {
  CKeyValues* parent = this;
  CKeyValues* node = this;
  const char* segment;
  size_t length;
  while (NextSegment(path, segment, length)) {
    parent = node;
    node = FindChildSegment(node, segment, length);
    if (!node) return false;
  }
  // A path without segments leaves node at this, which has no known parent here and is not
  // deleted.
  if (node == this || !parent->RemoveChild(node)) return false;
  // RemoveChild has cleared node's next, so this delete does not take the following siblings
  // along.
  delete node;
  return true;
}

void CKeyValues::BecomeContainerFor(const CKeyValues* child, const char* warningFormat) {
  if (IsContainer()) return;
  if (type != KeyValueType::Null) {
    Log(kLogCore, kLogDetailWarning, warningFormat, static_cast<unsigned>(reinterpret_cast<uintptr_t>(child)),
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), KeyText(this), static_cast<int>(type));
    ReleaseValue();
  }
  // The first child alone decides the kind; later additions to an existing container do not change
  // it.
  type = child->key ? KeyValueType::Object : KeyValueType::Array;
  value.firstChild = nullptr;
}

CKeyValues* CKeyValues::LastChild() const {
  CKeyValues* last = FirstChild();
  if (last) last = last->LastChildOfChain();
  return last;
}

CKeyValues* CKeyValues::AddChild(CKeyValues* child) {
  if (!child) return nullptr;
  BecomeContainerFor(child, "Adding child (0x%x) to CKeyValues (0x%x)where key = \"%s\" valueType = %d\n");
  // The end is searched on each call, so adding many children one by one costs quadratic time.
  // CopyTree keeps a tail pointer to avoid this.
  if (CKeyValues* last = LastChild())
    last->next = child;
  else
    value.firstChild = child;
  return child;
}

CKeyValues* CKeyValues::AddChildFront(CKeyValues* child) {
  if (!child) return nullptr;
  BecomeContainerFor(child, "Adding child (0x%x) to CKeyValues (0x%x) where key = \"%s\" valueType = %d\n");
  // Adding A, B in front of X, Y gives A, B, X, Y.
  child->LastChildOfChain()->next = value.firstChild;
  value.firstChild = child;
  return child;
}

bool CKeyValues::RemoveChild(CKeyValues* child) {
  if (!IsContainer() || !child) return false;
  // Walking the links instead of the nodes lets the first child be unlinked like any other. The
  // caller owns the child afterwards.
  for (CKeyValues** link = &value.firstChild; *link; link = &(*link)->next) {
    if (*link == child) {
      *link = child->next;
      child->next = nullptr;
      return true;
    }
  }
  return false;
}

void CKeyValues::ClearChildren() {
  if (!IsContainer()) return;
  DestroyChain(value.firstChild);
  value.firstChild = nullptr;
}

void CKeyValues::TakeChildren(CKeyValues* from, CKeyValues* to) {
  if (!from || !to || from == to || !from->IsContainer()) return;
  CKeyValues* children = from->value.firstChild;
  // Detached before to is released, because from may lie below to and be deleted with it. From is
  // not used after this line.
  from->value.firstChild = nullptr;
  // Read before ReleaseValue resets the type. When there is nothing to move, a container keeps its
  // kind and a scalar ends as Null.
  const KeyValueType keptType = to->IsContainer() ? to->type : KeyValueType::Null;
  to->ReleaseValue();
  to->type = children ? (children->key ? KeyValueType::Object : KeyValueType::Array) : keptType;
  to->value.firstChild = children;
}

void CKeyValues::AddIntAt(const char* path, int32_t delta) {
  const int32_t old = GetInt(path, 0);
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 plus 1 stores
  // -2147483648.
  GetOrCreatePath(path)->SetInt(static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(delta)));
}

void CKeyValues::SetIntAt(const char* path, int32_t number) { GetOrCreatePath(path)->SetInt(number); }
void CKeyValues::SetFloatAt(const char* path, float number) { GetOrCreatePath(path)->SetFloat(number); }
void CKeyValues::SetBoolAt(const char* path, bool flag) { GetOrCreatePath(path)->SetBool(flag); }
void CKeyValues::SetStringAt(const char* path, const char* text) { GetOrCreatePath(path)->SetString(text); }

// A container's child pointer is left empty in the copy; sharing it would make both nodes delete
// the same children.
CKeyValues* CKeyValues::CloneShallow(const CKeyValues* source) {
  CKeyValues* copy = new CKeyValues(source->key);
  copy->type = source->type;
  if (source->type == KeyValueType::String)
    copy->value.text = CopyText(source->value.text);
  else if (!source->IsContainer())
    copy->value = source->value;
  return copy;
}

// Iterative, so neither long sibling lists nor deep trees use the call stack.
CKeyValues* CKeyValues::CopyTree(const CKeyValues* node) {
  if (!node) return nullptr;
  struct Frame {
    const CKeyValues* source;  // next child to copy
    CKeyValues* copyParent;
    CKeyValues* copyTail;
  };
  CKeyValues* root = CloneShallow(node);
  std::vector<Frame> frames;
  if (node->FirstChild()) frames.push_back({node->FirstChild(), root, nullptr});
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (!frame.source) {
      frames.pop_back();
      continue;
    }
    const CKeyValues* source = frame.source;
    // Advanced before the push below, which may move the vector's storage and invalidate the frame
    // reference.
    frame.source = source->next;
    CKeyValues* copy = CloneShallow(source);
    if (frame.copyTail)
      frame.copyTail->next = copy;
    else
      frame.copyParent->value.firstChild = copy;
    frame.copyTail = copy;
    if (source->FirstChild()) frames.push_back({source->FirstChild(), copy, nullptr});  // frame is stale now
  }
  return root;
}

void CKeyValues::SortChildren(const char* subPath) {
  if (!IsContainer() || !value.firstChild || !value.firstChild->next) return;
  struct Entry {
    CKeyValues* child;
    const CKeyValues* sortKey;
  };
  // Each sort key is looked up once here, so comparisons do not walk the path again.
  std::vector<Entry> entries;
  for (CKeyValues* child = value.firstChild; child; child = child->next)
    entries.push_back({child, child->FindPath(subPath)});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return CompareSortKeys(a.sortKey, b.sortKey) < 0; });
  for (size_t i = 0; i + 1 < entries.size(); ++i) entries[i].child->next = entries[i + 1].child;
  // The child now last may still point to an old successor: when A, B becomes B, A, the old link
  // from A to B would close a loop.
  entries.back().child->next = nullptr;
  value.firstChild = entries.front().child;
}

uint32_t CKeyValues::ComputeChecksum() const {
  uint32_t sum = 0;
  // The stack visits siblings in reverse, which does not matter because addition is commutative.
  // For the same reason SortChildren leaves the checksum unchanged.
  std::vector<const CKeyValues*> pending{this};
  while (!pending.empty()) {
    const CKeyValues* node = pending.back();
    pending.pop_back();
    if (node->key) sum += Lookup2Hash(node->key, strlen(node->key), kChecksumHashSeed);
    if (node->type == KeyValueType::String)
      sum += Lookup2Hash(node->value.text, strlen(node->value.text), kChecksumHashSeed);
    else
      sum += node->ValueWord();
    for (const CKeyValues* child = node->FirstChild(); child; child = child->next) pending.push_back(child);
  }
  return sum;
}

// Plain delete suffices because each node's borrowed flags tell its destructor what to leave
// alone. Keys or texts replaced since parsing are owned copies and are freed as usual.
void CKeyValues::ReleaseBorrowedTree(CKeyValues* root) { delete root; }
