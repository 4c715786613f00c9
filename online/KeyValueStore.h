#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/filesystem/FolderId.h"

class CKeyValues;
class FileSystem;

// One of the player's persistent trees, kept in memory for the whole run and
// written as JSON text (with a top-level "checksum" member) as the single
// entry, named like the archive, of a zip archive in a user folder.
//
// The player's data are never thrown away on the way: a missing archive is an
// empty store, but an archive that exists and cannot be read or parsed, or
// whose checksum does not match, is first copied aside as
// "<archive>.bad-<unix seconds>" (the newest kKeptCopies are kept). Until that
// copy exists no save overwrites the archive.
class KeyValueStore {
 public:
  static constexpr int kKeptCopies = 3;
  // Largest entry read back; a store is a few kilobytes.
  static constexpr uint32_t kMaxEntrySize = 64u << 20;
  // Largest archive copied aside; anything larger is not one of ours.
  static constexpr size_t kMaxCopySize = 256u << 20;
  static constexpr const char* kChecksumKey = "checksum";
  static constexpr const char* kChecksumFailedPath = "config/checksum_failed";

  KeyValueStore(FileSystem& fileSystem, FolderId folder, const char* name);
  virtual ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Applied to a copy of an edited store's tree before that copy is kept
  // aside, so that credentials never reach a ".bad-" copy in clear (the copy is
  // then written as a store archive of the filtered tree). Unparseable
  // archives are still copied byte for byte.
  using CopyFilter = std::function<void(CKeyValues* tree)>;
  void SetCopyFilter(CopyFilter filter) { copyFilter = std::move(filter); }

  // Reads the archive into the tree (see the class comment). The tree is an
  // Object afterwards in every case; false when an existing archive could not be used.
  virtual bool Load();
  // Writes the tree with its checksum; true clears modified. On failure the
  // store stays modified and the archive on disk is as it was.
  virtual bool Save();

  // The root Object; never none.
  CKeyValues* Tree() const { return tree; }
  FolderId Folder() const { return folder; }
  const std::string& Name() const { return name; }
  bool Modified() const { return modified; }
  void MarkModified() { modified = true; }
  // Empties the tree and marks the store modified.
  void Clear();
  // Whether the archive on disk still has to be copied aside before a save.
  bool CopyAsidePending() const { return copyAsidePending; }

  // Parses an archive entry's text: the root Object without its "checksum"
  // member, or none when the text holds no Object. checksumMatches tells
  // whether the stored checksum (0 when absent) is that of the rest.
  static CKeyValues* ParseStoreText(const char* text, size_t size, bool& checksumMatches);
  // The JSON text a save writes for tree (the tree is left as it was).
  static std::string BuildStoreText(CKeyValues* tree);

 private:
  std::string ArchivePath() const;
  // Copies the archive to the next free "<archive>.bad-<seconds>" (verified by
  // reading it back) and removes the oldest copies beyond kKeptCopies. True
  // when there was nothing to copy: no archive, or not a regular file.
  bool CopyAside();
  // Keeps the edited tree aside through the copy filter (or byte for byte
  // without one).
  bool CopyTreeAside();
  std::string NextCopyPath() const;
  void PruneCopies(const std::string& keptCopy) const;
  void ResetTree();

  FileSystem& fileSystem;
  CKeyValues* tree = nullptr;
  FolderId folder;
  std::string name;
  bool modified = false;
  bool copyAsidePending = false;
  bool copyAsideFromTree = false;  // the pending copy is of the loaded tree
  CopyFilter copyFilter;
};
