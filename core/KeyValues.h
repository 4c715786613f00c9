#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the value word of a CKeyValues node holds. The numbers are stored in
// files and compared by SortChildren; never renumber them.
enum class KeyValueType : int32_t {
  Null = 0,    // empty node (fresh nodes, JSON null)
  Bool = 1,    // one byte 0 or 1
  Int = 2,     // signed 32-bit integer
  Float = 3,   // 32-bit float
  String = 4,  // owned zero-terminated text
  Object = 5,  // container whose children have keys
  Array = 6,   // container whose children have no keys
};

// A path formatted printf-style into a 512-byte buffer (cut to 511 characters).
// Segments are separated by "/" or "\\". Converts to const char*, so a
// temporary can be passed straight to a lookup:
//   root->FindPath(FormatPath("level/%d/best_time", levelId))
struct KeyValuePath {
  static constexpr size_t kCapacity = 512;
  char text[kCapacity];
  operator const char*() const { return text; }
};
KeyValuePath FormatPath(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The engine's one hierarchical data type: a node with a key, a typed value and
// a next sibling. Containers (Object, Array) own their children, kept as a
// singly linked list in insertion order. A node owns the rest of its sibling
// list: deleting a node deletes its key, its text, its children and every
// sibling after it (without recursion, so long and deep trees are safe).
// Keys compare byte-wise and case-sensitively; lookups take the first match.
class CKeyValues {
 public:
  // Initial value (the "initval" argument) of the lookup2 hash used by
  // ComputeChecksum. Checksums stored in the player's files were computed with
  // it: it must never change, or every stored file would fail its check.
  static constexpr uint32_t kChecksumHashSeed = 0;
  // Deepest nesting the readers build: blocks of the text format below this
  // many levels, JSON containers below this many levels, are skipped.
  static constexpr int kMaxTextDepth = 32;
  static constexpr int kMaxJsonDepth = 64;

  // A Null node; key is copied (none for array elements and unnamed roots).
  explicit CKeyValues(const char* key = nullptr);
  ~CKeyValues();
  CKeyValues(const CKeyValues&) = delete;
  CKeyValues& operator=(const CKeyValues&) = delete;

  // Deletes node and its siblings; nothing for none. Same as delete.
  static void Destroy(CKeyValues* node);

  KeyValueType Type() const { return type; }
  bool IsContainer() const { return type == KeyValueType::Object || type == KeyValueType::Array; }
  const char* Key() const { return key; }
  // Replaces the key with a copy of newKey (none removes it).
  void SetKey(const char* newKey);
  CKeyValues* Next() const { return next; }
  // First child of a container; none for scalars.
  CKeyValues* FirstChild() const { return IsContainer() ? value.firstChild : nullptr; }
  int ChildCount() const;

  // Raw reads of the value word, without conversion: IntValue of a Float node
  // gives the float's bits, FloatValue of an Int node the int's bits. Strings
  // and containers have no word (0). StringValue is none unless String.
  int32_t IntValue() const { return static_cast<int32_t>(ValueWord()); }
  float FloatValue() const;
  bool BoolValue() const { return ValueWord() != 0; }
  const char* StringValue() const { return type == KeyValueType::String ? value.text : nullptr; }
  // The 32-bit value word of Bool, Int and Float nodes; 0 for the others.
  uint32_t ValueWord() const;

  // Setters change the type. A previous text is freed; previous children are
  // deleted.
  void SetInt(int32_t number);
  void SetFloat(float number);
  void SetBool(bool flag);
  void SetString(const char* text);  // copies text; none stores ""
  // Makes this node an empty Object or Array (an existing container of that
  // kind keeps its children).
  void SetObject();
  void SetArray();

  // Typed reads for data from outside (stores, server replies, description
  // files): the node at path when it holds the asked type, else the default.
  // An empty path (or none) means this node. GetFloat also accepts an Int
  // (JSON does not tell 3 from 3.0); GetString gives none unless String.
  int32_t GetInt(const char* path, int32_t defaultValue = 0) const;
  float GetFloat(const char* path, float defaultValue = 0.0f) const;
  bool GetBool(const char* path, bool defaultValue = false) const;
  const char* GetString(const char* path, const char* defaultValue = nullptr) const;

  // First child with this key; only Objects are searched (Arrays and scalars
  // have no findable children).
  CKeyValues* FindChild(const char* childKey) const;
  // FindChild for each segment of path in turn; none when one is missing.
  // Empty segments are skipped, so "" finds this node.
  CKeyValues* FindPath(const char* path) const;
  // As FindPath, but a missing segment is created as a Null node with that key
  // and appended with AddChild (a scalar or an Array on the way logs and becomes
  // an empty Object, so the path is found again and the tree writes as JSON).
  CKeyValues* GetOrCreatePath(const char* path);
  // Unlinks and deletes the node at path; false when a segment is missing.
  bool RemovePath(const char* path);

  // Appends child (and any siblings after it) to the children; returns child,
  // none for none. A Null node becomes Object when child has a key, else Array;
  // a scalar node does the same after a warning, losing its value.
  CKeyValues* AddChild(CKeyValues* child);
  // As AddChild, but child (with its own siblings) goes before the first child.
  CKeyValues* AddChildFront(CKeyValues* child);
  // Unlinks child from a container and clears its next; true when found.
  bool RemoveChild(CKeyValues* child);
  // Deletes every child of a container; the type stays.
  void ClearChildren();
  // Moves from's children to to (whose previous value is deleted). to becomes
  // Object or Array by its new first child; from keeps its type, without children.
  static void TakeChildren(CKeyValues* from, CKeyValues* to);

  // Stores the Int at path plus delta (0 when missing or not an Int), creating the path.
  void AddIntAt(const char* path, int32_t delta);
  void SetIntAt(const char* path, int32_t number);
  void SetFloatAt(const char* path, float number);
  void SetBoolAt(const char* path, bool flag);
  void SetStringAt(const char* path, const char* text);

  // A deep copy of node without its siblings; none for none. Keys and texts
  // are always owned by the copy, even when node borrows them.
  static CKeyValues* CopyTree(const CKeyValues* node);
  // Stably sorts the children of a container by the node at subPath below each
  // child (the child itself for none or ""). Keys order by type first (a
  // missing key counts as Null); Strings then by byte order, Ints and Floats
  // by value, Bools false first.
  void SortChildren(const char* subPath = nullptr);
  // Wrapping sum over this node and everything below it (not its siblings) of
  // the hash of each key, the value word of each Bool, Int and Float and the
  // hash of each String's text. Hash: lookup2 with kChecksumHashSeed.
  uint32_t ComputeChecksum() const;

  // Key/value text format: entries `"key" = value`, a value being a quoted
  // text (String), a bare number (Int or Float) or a `{ ... }` block of
  // entries. WriteText appends first and its siblings at depth tabs, lines
  // ending in CR LF; Null, Bool and containers with nothing written below
  // them (or nested beyond kMaxTextDepth) are left out.
  static void WriteText(std::string& output, const CKeyValues* first, int depth = 0);
  // Reads entries up to the end of the input or a "}" at the top level and
  // returns them as a sibling chain (none when there are none). Stops at the
  // first malformed entry, keeping the entries before it. The cursor overload
  // advances cursor and remaining past what it read.
  static CKeyValues* ReadText(const char* text, size_t length);
  static CKeyValues* ReadText(const char** cursor, size_t* remaining);

  // Appends node and its siblings as JSON, pretty (tabs and line feeds) unless
  // compact. Floats are "%g" with ".0" added when that would read back as an
  // Int; non-finite floats are written as 0. Bytes below 0x20 without a short
  // escape are written as \u00XX.
  static void WriteJson(std::string& output, const CKeyValues* node, bool compact, int depth = 0);
  // Parses JSON that begins (after white space) with "{" or "[" and returns
  // that root container; none for anything else. Reads up to length or a zero
  // byte and stops when the root closes; malformed input keeps what was built.
  static CKeyValues* ParseJson(const char* text, size_t length);
  // As ParseJson, but keys and strings are unescaped inside text and borrowed
  // from it: text must outlive the tree, which is released with
  // ReleaseBorrowedTree. Never writes at or past text + length. complete, when
  // given, tells whether the root closed before the text ended (a file cut
  // short still gives what was built, with complete false).
  static CKeyValues* ParseJsonInPlace(char* text, size_t length, bool* complete = nullptr);
  // Frees the nodes of a tree from ParseJsonInPlace (and their siblings)
  // without freeing the borrowed keys and strings.
  static void ReleaseBorrowedTree(CKeyValues* root);

 private:
  friend class KeyValuesJsonReader;
  friend class KeyValuesTextReader;

  // Value{} zeroes the first member, so it is the widest one.
  union Value {
    CKeyValues* firstChild;
    char* text;
    uint8_t flag;
    int32_t number;
    float real;
  };

  // Frees the text or deletes the children, leaving a Null value.
  void ReleaseValue();
  // Makes this node a container for child, warning when it held a scalar.
  void BecomeContainerFor(const CKeyValues* child, const char* warningFormat);
  CKeyValues* LastChild() const;
  // The last node of the sibling chain that starts here.
  CKeyValues* LastChildOfChain();
  // A copy of type, key and scalar value or text, without children or siblings.
  static CKeyValues* CloneShallow(const CKeyValues* source);
  void AdoptBorrowedKey(char* borrowedKey);
  void AdoptBorrowedString(char* borrowedText);
  static void DestroyChain(CKeyValues* first);

  KeyValueType type = KeyValueType::Null;
  char* key = nullptr;
  Value value{};
  CKeyValues* next = nullptr;
  // Set for keys and texts that point into a buffer parsed in place.
  bool keyBorrowed = false;
  bool textBorrowed = false;
};
