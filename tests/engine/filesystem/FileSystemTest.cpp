/*
 * Checks a file system that finds names in mounted archives and loose folders, lists and compares
 * files, and reads and writes single archive entries. Where files are needed, they are made in
 * temporary folders, which are then added as resource paths for lookups by name or passed to Init
 * as the folders for documents, cache and temporary files. Small helpers turn a failed read into a
 * marker string, so that it can be compared like contents. Where a failure must also be reported,
 * or must stay quiet, the log is captured before the call.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/filesystem/FileMask.h"
#include "engine/filesystem/FileSystem.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"

namespace {

// The file's whole contents, or "<none>" when it does not open.
std::string ReadName(FileSystem& fileSystem, const char* name) {
  uint32_t size = 0;
  std::unique_ptr<char[]> data = fileSystem.ReadAll(name, size);
  return data ? std::string(data.get(), size) : "<none>";
}

// Reads one entry with a limit of 1 MiB (1 << 20). A failure gives "<failed>", which keeps it
// apart from an entry that exists but is empty.
std::string ReadEntry(FileSystem& fileSystem, FolderId folder, const char* archive, const char* entry) {
  std::vector<uint8_t> buffer;
  if (!fileSystem.ReadFromArchive(folder, archive, entry, buffer, 1u << 20)) return "<failed>";
  return std::string(buffer.begin(), buffer.end());
}

// Keeps the order of the list, so a comparison with the result checks the order of the entries as
// well as their presence.
std::vector<std::string> Names(const FileList& list) {
  std::vector<std::string> names;
  for (const FileEntry& entry : list) names.push_back(entry.name);
  return names;
}

// Makes bytes that depend on their position, so a read from a wrong offset shows up. The term i *
// 7 alone repeats every 256 bytes; i / 251 shifts it. Byte 0 is 0, while byte 256 is (1792 + 1) &
// 0xFF = 1.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The fixed seed gives the same bytes in every run. Being random, they hardly shrink when
// compressed, so the size of the archive stays close to the size asked for.
std::string RandomBytes(size_t size) {
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST(FileSystemTest, ArchivesHideLooseFilesAndLaterMountsWin) {
  TempFolder data, extra;
  data.Write("a.txt", "loose a");
  data.Write("only.txt", "loose only");
  data.Write("sub/deep.txt", "loose deep");
  // Byte order mounts "10.dat" before "2.dat", so "2.dat" wins.
  WriteZip(data.Path() + "/10.dat", {{"a.txt", "archive 10 a"}, {"b.txt", "archive 10 b"}, {"c.txt", "archive 10 c"}});
  WriteZip(data.Path() + "/2.dat", {{"b.txt", "archive 2 b"}, {"c.txt", "archive 2 c"}});
  // A folder added later overrides every archive and loose file of earlier ones.
  WriteZip(extra.Path() + "/0.dat", {{"c.txt", "extra c"}});
  extra.Write("only.txt", "extra only");

  FileSystem fileSystem;
  EXPECT_TRUE(fileSystem.AddResourcePath(data.Path().c_str()));
  // The trailing slash is deliberate: a folder is accepted with or without one.
  EXPECT_TRUE(fileSystem.AddResourcePath((extra.Path() + "/").c_str()));
  EXPECT_EQ(fileSystem.ArchiveCount(), 3u);

  // Each name shows one step of the precedence: a.txt exists loose and in 10.dat, b.txt in both
  // archives of the first folder, c.txt also in the later folder. A backslash works as a
  // separator, and a folder name such as "sub" does not open as a file.
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"a.txt", "archive 10 a"},      {"b.txt", "archive 2 b"},
      {"c.txt", "extra c"},           {"only.txt", "extra only"},
      {"sub/deep.txt", "loose deep"}, {"sub\\deep.txt", "loose deep"},
      {"missing.txt", "<none>"},      {"sub", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadName(fileSystem, c.name), c.expected) << c.name;
}

TEST(FileSystemTest, ArchiveLookupIgnoresCaseButListingDoesNot) {
  TempFolder data;
  // Folder entries ("textures/", "textures/sub/") are not files and are never listed.
  WriteZip(data.Path() + "/data.dat", {{"textures/", ""}, {"textures/sub/", ""}, {"textures/a.png", "png"}});
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());
  EXPECT_EQ(ReadName(fileSystem, "Textures/A.PNG"), "png");
  EXPECT_EQ(ReadName(fileSystem, "textures\\a.png"), "png");

  // The folder is compared as a plain, case-sensitive prefix of the entry name. So "tex" lists
  // textures/a.png, while "Textures" lists nothing although a lookup with that spelling succeeds.
  // The mask is case-sensitive too.
  const struct {
    const char* folder;
    const char* mask;
    size_t listed;
  } cases[] = {{"textures", "*.png", 1}, {"Textures", "*.png", 0}, {"textures", "*.PNG", 0}, {"tex", "*.*", 1}};
  for (const auto& c : cases) {
    FileList list;
    fileSystem.ListFiles(c.folder, c.mask, list);
    EXPECT_EQ(list.Count(), c.listed) << c.folder << " " << c.mask;
    for (const FileEntry& entry : list) EXPECT_EQ(entry.name, "textures/a.png");
  }
}

TEST(FileSystemTest, FolderPrefixTakesSiblingArchiveFoldersButDiskScanIsExact) {
  TempFolder data;
  WriteZip(data.Path() + "/data.dat", {{"sound/", ""},
                                       {"sound/c.wav", "archive c"},
                                       {"sounds/a.wav", "aa"},
                                       {"soundsets/b.wav", "bbb"},
                                       {"sound/readme.txt", "no"},
                                       {"textures/t.wav", "no"}});
  data.Write("sound/c.wav", "loose c, longer");
  data.Write("sound/d.wav", "d");
  data.Write("sound/sub/f.wav", "f");
  data.Write("sounds/e.wav", "e");
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());

  FileList list;
  fileSystem.ListFiles("sound", "*.wav", list);
  // Archive entries come first, and there "sound" also takes sounds/ and soundsets/ because it is
  // only a prefix. The disk scan stays inside sound/ and its subfolders, so the loose sounds/e.wav
  // is not listed. Each name appears once, even when it exists in both places.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"sound/c.wav", "sounds/a.wav", "soundsets/b.wav", "sound/d.wav",
                                                   "sound/sub/f.wav"}));
  ASSERT_EQ(list.Count(), 5u);
  // "archive c" has 9 bytes and the loose file 15, so the size tells which of the two was kept.
  EXPECT_EQ(list[0].size, 9u) << "the archive entry is listed first and wins over the loose file";
}

TEST(FileSystemTest, SeeksGiveTheSameBytesAsAFreshRead) {
  TempFolder data;
  const std::string bytes = Pattern(40000);  // more than two skip chunks
  // The entry is compressed here, so its bytes cannot be reached by a plain offset into the
  // archive, unlike those of the loose file.
  WriteZip(data.Path() + "/data.dat", {{"zipped.bin", bytes}}, true);
  data.Write("loose.bin", bytes);
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());

  for (const char* name : {"zipped.bin", "loose.bin"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<File> file = fileSystem.Open(name);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), bytes.size());
    char chunk[16] = {};
    ASSERT_EQ(file->Read(chunk, 10), 10);
    file->Seek(10);  // the current position: nothing happens
    EXPECT_EQ(file->Tell(), 10u);
    // The order mixes jumps: forward to 35001, back to 17 and 0, forward to 39990 and back again.
    // A read of 10 bytes at 39990 ends exactly at the size of 40000.
    const uint32_t offsets[] = {35001, 17, 0, 39990, 16385};
    for (uint32_t offset : offsets) {
      file->Seek(offset);
      EXPECT_EQ(file->Tell(), offset);
      ASSERT_EQ(file->Read(chunk, 10), 10) << "offset " << offset;
      EXPECT_EQ(std::string(chunk, 10), bytes.substr(offset, 10)) << "offset " << offset;
    }
    // The size itself is a valid position. A read there gives 0, meaning the end, rather than a
    // negative error, and does not move the position.
    file->Seek(static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(file->Read(chunk, 10), 0);
    EXPECT_EQ(file->Tell(), bytes.size());
  }
  // Past the end an archive entry only counts the bytes it delivered.
  std::unique_ptr<File> zipped = fileSystem.Open("zipped.bin");
  zipped->Seek(50000);
  EXPECT_EQ(zipped->Tell(), bytes.size());
}

TEST(FileSystemTest, ReadAllAddsAZeroAfterTheBytesAndFailsOnMissingOrOversizedFiles) {
  TempFolder data;
  data.Write("empty.txt", "");
  data.Write("abc.txt", "abc");
  WriteZip(data.Path() + "/data.dat", {{"empty_zipped.txt", ""}, {"xyz.txt", "xyz"}});
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());

  for (const char* name : {"empty.txt", "empty_zipped.txt"}) {
    // Starts at 99 so that the 0 expected below must have been written by the call.
    uint32_t size = 99;
    std::unique_ptr<char[]> bytes = fileSystem.ReadAll(name, size);
    // An empty file still gives a buffer, which holds just the closing zero. A null result
    // therefore means failure and never emptiness.
    ASSERT_TRUE(bytes) << name;
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bytes[0], '\0');
  }
  for (const char* name : {"abc.txt", "xyz.txt"}) {
    uint32_t size = 0;
    std::unique_ptr<char[]> bytes = fileSystem.ReadAll(name, size);
    ASSERT_TRUE(bytes) << name;
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes[3], '\0') << name;
    // The limit counts the file's own bytes without the added zero: 3 bytes fail with a limit of 2
    // and pass with 3. A failure also resets the size to 0.
    EXPECT_FALSE(fileSystem.ReadAll(name, size, 2)) << "over the caller's limit";
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(fileSystem.ReadAll(name, size, 3)) << "exactly at the caller's limit";
    EXPECT_EQ(size, 3u);
  }
  uint32_t size = 99;
  EXPECT_FALSE(fileSystem.ReadAll("missing.txt", size));
  EXPECT_EQ(size, 0u);

  // The old five bytes must be replaced, not appended to or left behind after the three that are
  // read.
  std::vector<uint8_t> buffer = {1, 2, 3, 4, 5};
  EXPECT_TRUE(fileSystem.ReadFile("xyz.txt", buffer));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "xyz");
  EXPECT_FALSE(fileSystem.ReadFile("missing.txt", buffer));
}

TEST(FileSystemTest, EntryThatCannotBeOpenedIsLoggedAndReadsFail) {
  TempFolder data;
  const std::string path = data.Path() + "/locked.dat";
  {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    // The final 0 tells libzip not to free the buffer, which is a string literal. libzip reads it
    // only when the archive is closed.
    zip_source_t* source = zip_source_buffer(archive, "secret", 6, 0);
    const zip_int64_t index = zip_file_add(archive, "secret.txt", source, 0);
    const bool encrypted = zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "password") == 0;
    ASSERT_EQ(zip_close(archive), 0);
    // The archive is closed before the skip, so its handle is released on this path as well.
    if (!encrypted) GTEST_SKIP() << "this libzip cannot encrypt";
  }
  FileSystem fileSystem;
  LogCapture log;
  ASSERT_TRUE(fileSystem.MountArchive(path.c_str()));
  std::unique_ptr<File> file = fileSystem.Open("secret.txt");
  // The name is found in the archive, so a file object is returned even though its data cannot be
  // opened. The problem shows in the log and in the negative result of Read, so callers cannot
  // rely on a null check alone.
  ASSERT_TRUE(file);
  EXPECT_NE(log.All().find("FileZip Error: "), std::string::npos) << log.All();
  char buffer[8];
  EXPECT_LT(file->Read(buffer, sizeof buffer), 0);
  file->Seek(3);
  file->Seek(1);
  // Without any data delivered the position stays at 0, whether the seek goes forward or back.
  EXPECT_EQ(file->Tell(), 0u);
  uint32_t size = 0;
  EXPECT_FALSE(fileSystem.ReadAll("secret.txt", size)) << "a short read is a failure";
}

TEST(FileSystemTest, NonZipArchiveIsLoggedWithCode19AndTheOthersStillMount) {
  TempFolder data;
  WriteZip(data.Path() + "/a.dat", {{"a.txt", "a"}});
  data.Write("b.dat", "this is not a zip archive, only text that ends in .dat");
  WriteZip(data.Path() + "/c.dat", {{"c.txt", "c"}});
  data.Write("templates/level.dat", "not mounted: only files directly in the folder are");
  FileSystem fileSystem;
  LogCapture log;
  fileSystem.AddResourcePath(data.Path().c_str());
  // Only a.dat and c.dat count. The text file b.dat is refused without stopping the scan, so
  // c.dat, which follows it in byte order, is still mounted.
  EXPECT_EQ(fileSystem.ArchiveCount(), 2u);
  // 19 is libzip's ZIP_ER_NOZIP, the code for a file that is not a zip archive. The "/./" is part
  // of the path as the folder scan builds it; the archive mounted directly below is logged with
  // its path as given.
  EXPECT_TRUE(log.Contains("... adding '" + data.Path() + "/./b.dat'... FAILED (zip_open: 19)\n")) << log.All();
  EXPECT_TRUE(log.Contains("... adding '" + data.Path() + "/./c.dat' (root: '', 1 files)\n")) << log.All();
  EXPECT_TRUE(log.Contains("... Resource Path #1: \"" + data.Path() + "/\"\n")) << log.All();
  EXPECT_EQ(ReadName(fileSystem, "a.txt"), "a");
  EXPECT_EQ(ReadName(fileSystem, "c.txt"), "c");

  EXPECT_FALSE(fileSystem.MountArchive((data.Path() + "/missing.dat").c_str()));
  EXPECT_TRUE(log.Contains("... adding '" + data.Path() + "/missing.dat'... FAILED (Can't open file)\n"));
}

TEST(FileSystemTest, WriteToArchiveReplacesOrTruncatesAndKeepsCase) {
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  const std::string archive = documents.Path() + "/replays.dat";

  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "a", std::vector<uint8_t>{'1'}, false));
  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "b", std::vector<uint8_t>{'2'}, false));
  // Writing "a" again replaces its contents and keeps its place: the names stay a, b and no second
  // "a" appears.
  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "a", std::vector<uint8_t>{'3'}, false));
  EXPECT_EQ(ZipEntryNames(archive), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", "a"), "3");
  // With FolderNone the archive name is used as a full path, since that folder stands for an empty
  // prefix.
  EXPECT_EQ(ReadEntry(fileSystem, FolderNone, archive.c_str(), "b"), "2");

  // Ids that differ only in case are different entries.
  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "Id", "upper", 5, false));
  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "id", "lower", 5, false));
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", "Id"), "upper");
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", "id"), "lower");
  LogCapture log;
  // Unlike lookups in mounted archives, reading an entry this way is case-sensitive, so "ID"
  // matches neither "Id" nor "id".
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", "ID"), "<failed>");
  EXPECT_TRUE(log.Contains("Unable to find 'ID' in zip 'replays.dat'\n")) << log.All();

  // The last argument, true, drops all earlier entries, leaving only "c". Its length of 0 also
  // shows that an empty entry is valid and reads back as an empty string, not as a failure.
  EXPECT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", "c", "", 0, true));
  EXPECT_EQ(ZipEntryNames(archive), (std::vector<std::string>{"c"}));
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", "c"), "");
}

TEST(FileSystemTest, EntriesOfEveryKindAreAddedToAnArchiveThatHoldsOthers) {
  // Compressible and incompressible entries of several sizes, each added to
  // the archive the ones before it made; all of them stay readable.
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  std::vector<std::string> written;
  uint32_t noise = 12345;
  for (const size_t size : {141u, 12u, 4096u, 70000u, 1u}) {
    std::string bytes(size, 'r');
    // Even positions get generated noise and odd ones keep the 'r'. The generator state carries on
    // from one entry to the next, so the entries do not begin alike.
    for (size_t i = 0; i < size; i += 2) bytes[i] = static_cast<char>(noise = noise * 1103515245u + 12345u);
    // The names run from "0101" to "0105". Taking the number from written.size() works because the
    // entry is appended only after it has been stored.
    const std::string entry = "0" + std::to_string(101 + written.size());
    ASSERT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "replays.dat", entry.c_str(), bytes.data(), size, false))
        << entry;
    written.push_back(bytes);
  }
  // Reads everything only after the last write, so damage done to an early entry by a later
  // addition would be noticed.
  for (size_t i = 0; i < written.size(); ++i)
    EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "replays.dat", ("0" + std::to_string(101 + i)).c_str()),
              written[i])
        << i;
}

TEST(FileSystemTest, ArchiveReadFailuresLeaveTheBufferEmpty) {
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  const std::string marker = "CONTENTS-TO-CORRUPT";
  WriteZip(documents.Path() + "/store.dat", {{"big", std::string(100, 'x')}, {"bad", marker}});
  // Damage the stored bytes of "bad" so that its checksum no longer matches.
  std::string bytes = ReadWholeFile(documents.Path() + "/store.dat");
  // Changes the first 'C' to 'c' and keeps the length, so only the contents disagree with the
  // checksum. The marker can be found in the raw file only while the entry is stored uncompressed.
  bytes[bytes.find(marker)] = 'c';
  documents.Write("store.dat", bytes);

  LogCapture log;
  // The buffer starts with old bytes in order to show that a failed read clears it and does not
  // merely leave it alone.
  std::vector<uint8_t> buffer = {1, 2, 3};
  EXPECT_FALSE(fileSystem.ReadFromArchive(FolderDocuments, "missing.dat", "big", buffer, 1000));
  EXPECT_TRUE(log.Contains("Unable to open zip 'missing.dat'\n"));
  EXPECT_TRUE(buffer.empty());
  buffer = {1, 2, 3};
  // The entry has 100 bytes: a limit of 99 refuses it and a limit of 100 accepts it, so the limit
  // is inclusive.
  EXPECT_FALSE(fileSystem.ReadFromArchive(FolderDocuments, "store.dat", "big", buffer, 99)) << "over the limit";
  EXPECT_TRUE(buffer.empty());
  EXPECT_TRUE(fileSystem.ReadFromArchive(FolderDocuments, "store.dat", "big", buffer, 100));
  EXPECT_EQ(buffer.size(), 100u);
  EXPECT_FALSE(fileSystem.ReadFromArchive(FolderDocuments, "store.dat", "bad", buffer, 1000));
  EXPECT_TRUE(buffer.empty());
  EXPECT_TRUE(log.Contains("Unable to read 'bad' in zip 'store.dat'\n")) << log.All();
}

// Lowers the largest file this process may write, so that writing a new
// archive fails part-way through as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call returns an error instead. This has to happen before the limit is
    // lowered.
    previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved;
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again, and the destructor could then not restore it.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // Restores the limit first, so no write can meet the lowered limit while the default signal
    // handling is back. Both settings belong to the whole process, which is why the object should
    // live only as long as the write under test.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit saved;
  void (*previousHandler)(int);
};

TEST(FileSystemTest, FailedArchiveWriteIsReportedAndTheOldArchiveStays) {
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  ASSERT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "store.dat", "save", "old", 3, false));
  const std::string before = ReadWholeFile(documents.Path() + "/store.dat");

  // 256 KiB of noise against a limit of 16 KiB makes the write fail after part of the data is out,
  // not at the start.
  const std::string large = RandomBytes(256 * 1024);  // does not compress below the limit
  LogCapture log;
  bool written = true;
  {
    // The inner scope restores the normal limit before the results are checked and before more
    // files are written.
    FileSizeLimit limit(16 * 1024);
    written = fileSystem.WriteToArchive(FolderDocuments, "store.dat", "save", large.data(), large.size(), false);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains("Unable to write 'save' to zip 'store.dat'\n")) << log.All();
  // Compares the archive byte by byte with its state before the attempt, which is stricter than
  // reading the one entry back.
  EXPECT_EQ(ReadWholeFile(documents.Path() + "/store.dat"), before);
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "store.dat", "save"), "old");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(documents.Path())) files += entry.exists() ? 1 : 0;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";

  // A file that is not an archive is never replaced by one.
  documents.Write("notes.dat", "player notes");
  EXPECT_FALSE(fileSystem.WriteToArchive(FolderDocuments, "notes.dat", "save", "new", 3, false));
  EXPECT_TRUE(log.Contains("Unable to open/create zip 'notes.dat'\n"));
  EXPECT_EQ(ReadWholeFile(documents.Path() + "/notes.dat"), "player notes");
}

TEST(FileSystemTest, WriteFileAndRemoveDocumentUseTheDocumentsFolder) {
  TempFolder documents, cache, temp;
  FileSystem fileSystem;
  const std::vector<uint8_t> bytes = {'o', 'k'};
  EXPECT_FALSE(fileSystem.WriteFile("before_init.txt", bytes)) << "no write folder yet";
  EXPECT_FALSE(std::filesystem::exists("before_init.txt"));

  LogCapture log;
  // The arguments are the documents, cache and temporary folders, in that order. The last has a
  // trailing slash already, and the logged path shows that no second one is added.
  fileSystem.Init(documents.Path().c_str(), cache.Path().c_str(), (temp.Path() + "/").c_str());
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_EQ(log.lines[0], "FileSystem: Init...\n");
  EXPECT_EQ(log.lines[2], "... Temp Path: \"" + temp.Path() + "/\"\n");
  EXPECT_EQ(log.lines[4], "... Document Path: \"" + documents.Path() + "/\"\n");
  // The write folder is the documents folder, so WriteFile and RemoveDocument work on the same
  // place.
  EXPECT_EQ(fileSystem.GetFolder(FolderWrite), documents.Path() + "/");
  EXPECT_EQ(fileSystem.GetFolder(FolderCache), cache.Path() + "/");
  EXPECT_EQ(fileSystem.GetFolder(FolderNone), "");

  EXPECT_TRUE(fileSystem.WriteFile("notes.txt", bytes));
  EXPECT_EQ(ReadWholeFile(documents.Path() + "/notes.txt"), "ok");
  // WriteFile does not create folders, so a name inside a folder that does not exist fails.
  EXPECT_FALSE(fileSystem.WriteFile("no_such_folder/notes.txt", bytes));
  EXPECT_TRUE(fileSystem.RemoveDocument("notes.txt"));
  // The file is already gone, so the second removal reports failure instead of counting as done.
  EXPECT_FALSE(fileSystem.RemoveDocument("notes.txt"));
  EXPECT_FALSE(fileSystem.WriteToArchive(static_cast<FolderId>(4), "x.dat", "a", "x", 1, false)) << "4 is no folder";
}

TEST(FileSystemTest, PathsTooLongForTheirBuffersFail) {
  TempFolder data;
  FileSystem fileSystem;
  fileSystem.Init(data.Path().c_str(), data.Path().c_str(), data.Path().c_str());
  const std::string longFolder = data.Path() + "/" + std::string(1100, 'f');
  EXPECT_FALSE(fileSystem.AddResourcePath(longFolder.c_str()));
  // A refused folder leaves no trace in the list of resource paths.
  EXPECT_EQ(fileSystem.ResourcePathCount(), 0u);

  EXPECT_TRUE(fileSystem.AddResourcePath(data.Path().c_str()));
  // Needs the resource path added just above, so that there is a folder to join the long name
  // with.
  EXPECT_FALSE(fileSystem.Open(std::string(3000, 'n').c_str()));
  const std::string longArchive(600, 'a');
  std::vector<uint8_t> buffer;
  EXPECT_FALSE(fileSystem.ReadFromArchive(FolderDocuments, longArchive.c_str(), "e", buffer, 10));
  EXPECT_FALSE(fileSystem.WriteToArchive(FolderDocuments, std::string(2100, 'a').c_str(), "e", "x", 1, false));
  EXPECT_FALSE(fileSystem.WriteFile(std::string(2100, 'w').c_str(), {}));
}

TEST(FileSystemTest, ScanDirectoryMatchesMasksAndNamesSubFolders) {
  TempFolder root;
  for (const char* name : {"tex/x.png", "tex/y.PNG", "tex/z.txt", "tex/noext", "tex/sub/w.png", "tex/sub/deeper/v.png"})
    root.Write(name, "1");
  FileSystem fileSystem;
  FileList list;
  GrowableArray<std::string> folders;
  fileSystem.ScanDirectory(root.Path().c_str(), "tex", "*.png", true, &list, &folders);
  // Files of a folder come before those of its subfolders. tex/y.PNG is left out because the mask
  // is case-sensitive.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"tex/x.png", "tex/sub/w.png", "tex/sub/deeper/v.png"}));
  // The mask filters files only: subfolders are reported with their path from the root, while the
  // starting folder "tex" itself is not.
  ASSERT_EQ(folders.Count(), 2u);
  EXPECT_EQ(folders[0], "tex/sub");
  EXPECT_EQ(folders[1], "tex/sub/deeper");

  FileList all;
  // A null mask takes every file, even one without an extension, and the folder list may be null
  // when it is not wanted. Without recursion nothing below tex/sub appears.
  fileSystem.ScanDirectory(root.Path().c_str(), "tex", nullptr, false, &all, nullptr);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"tex/noext", "tex/x.png", "tex/y.PNG", "tex/z.txt"}));

  FileList top;
  fileSystem.ScanDirectory((root.Path() + "/tex").c_str(), "", "*.txt", false, &top, nullptr);
  EXPECT_EQ(Names(top), (std::vector<std::string>{"z.txt"})) << "no separator before a name at the root";
}

TEST(FileSystemTest, FileMasksFollowWildcardRules) {
  // The mask must cover the whole name, so "*.dat" rejects x.dat.bak. "*" also matches nothing at
  // all, "?" needs exactly one character, and "*.*" takes names that have no dot.
  const struct {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "noext", true},        {"*.png", "a.png", true}, {"*.png", "a.PNG", false},
      {"*.dat", "x.dat.bak", false}, {"*.dat", ".dat", true},  {"a?c", "abc", true},
      {"a?c", "ac", false},          {"*", "", true},          {"*_2x.*", "logo_2x.png", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FileMaskMatches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST(FileSystemTest, DiffFileListsReportsNewAndChangedEntriesOnly) {
  FileList known, current, changed;
  // Entries are name, size and time. A difference in either size or time is enough to count as a
  // change.
  known.Append({"same", 1, 1});
  known.Append({"resized", 2, 2});
  known.Append({"touched", 3, 3});
  known.Append({"gone", 4, 4});
  current.Append({"same", 1, 1});
  current.Append({"resized", 20, 2});
  current.Append({"touched", 3, 30});
  current.Append({"new", 5, 5});
  FileSystem::DiffFileLists(known, current, changed);
  // The changes come out in the reverse of their order in the current list, where "resized"
  // precedes "touched" and "new".
  EXPECT_EQ(Names(changed), (std::vector<std::string>{"new", "touched", "resized"}));
  // The known list is updated in place: changed entries get their new size and time, new ones are
  // appended, and "gone" stays although it is no longer in the current list. The second comparison
  // therefore finds nothing.
  EXPECT_EQ(Names(known), (std::vector<std::string>{"same", "resized", "touched", "gone", "new"}));
  EXPECT_EQ(known[1].size, 20u);
  EXPECT_EQ(known[2].time, 30u);

  FileList again;
  FileSystem::DiffFileLists(known, current, again);
  EXPECT_TRUE(again.Empty());
}

TEST(FileSystemTest, ListingTakesFileTimesFromTheFileSystem) {
  TempFolder data;
  const std::string path = data.Write("textures/a.png", "1");
  data.Write("textures/b.png", "2");
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());
  FileList known, changed;
  fileSystem.ListFiles("textures", "*.png", known);
  // Moves the time by five seconds explicitly, since a quick rewrite could fall within the
  // resolution of file times. The size stays at 1 byte, so only the time can reveal the change.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  FileList current;
  fileSystem.ListFiles("textures", "*.png", current);
  FileSystem::DiffFileLists(known, current, changed);
  EXPECT_EQ(Names(changed), (std::vector<std::string>{"textures/a.png"}));
}

TEST(FileSystemTest, MountingWhileAnotherThreadReadsIsSafe) {
  constexpr int kMounts = 150;
  TempFolder data;
  WriteZip(data.Path() + "/base.dat", {{"shared.txt", "base"}});
  // The .zip ending keeps this archive from being mounted with the folder, so only the loop below
  // mounts it.
  const std::string extra = data.Path() + "/extra.zip";
  WriteZip(extra, {{"other.txt", "x"}});
  FileSystem fileSystem;
  fileSystem.AddResourcePath(data.Path().c_str());
  std::atomic<bool> mounting{true};
  // Reads without pause while the main thread mounts. The added archives do not contain
  // shared.txt, so every read must still give "base", whichever moment it hits.
  std::thread reader([&] {
    int mismatches = 0;
    while (mounting) mismatches += ReadName(fileSystem, "shared.txt") == "base" ? 0 : 1;
    EXPECT_EQ(mismatches, 0);
  });
  for (int i = 0; i < kMounts; ++i) fileSystem.MountArchive(extra.c_str());  // the same path mounts again
  // Clearing the flag ends the reader's loop, and it must come before the join, which would
  // otherwise wait forever.
  mounting = false;
  reader.join();
  // The 150 mounts of one path count separately, and base.dat makes 151.
  EXPECT_EQ(fileSystem.ArchiveCount(), kMounts + 1u);
}

}  // namespace

TEST(FileSystemTest, StaleTemporariesOfAnArchiveAreRemovedAndNothingElse) {
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  ASSERT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "store.dat", "save", "kept", 4, false));
  // A temporary is the archive's name and a dot, followed by exactly six letters or digits, or by
  // "tmp-" and digits only. Hence five or seven characters, a dash among the six, "tmp-" alone and
  // "tmp-12x" are kept, as are files that belong to another archive.
  const struct {
    const char* name;
    bool stale;
  } cases[] = {
      {"store.dat.a1B2c3", true},   {"store.dat.tmp-4242", true}, {"store.dat.bad-1700000000", false},
      {"store.dat.a1B2c", false},   {"store.dat.a1B2c3d", false}, {"store.dat.tmp-", false},
      {"store.dat.tmp-12x", false}, {"other.dat.a1B2c3", false},  {"store.dat.a1-2c3", false},
  };
  for (const auto& c : cases) documents.Write(c.name, "partial");
  fileSystem.RemoveStaleTemporaries(FolderDocuments, "store.dat");
  for (const auto& c : cases) {
    // The name test and the removal are checked against the same table, so the two cannot drift
    // apart unnoticed.
    EXPECT_EQ(FileSystem::IsTemporaryOf(c.name, "store.dat"), c.stale) << c.name;
    EXPECT_EQ(std::filesystem::exists(documents.Path() + "/" + c.name), !c.stale) << c.name;
  }
  // The archive itself shares the prefix of its temporaries and must survive with its contents.
  EXPECT_EQ(ReadEntry(fileSystem, FolderDocuments, "store.dat", "save"), "kept");
}

TEST(FileSystemTest, ReadingAnEntryNotWrittenYetIsAQuietFailure) {
  TempFolder documents;
  FileSystem fileSystem;
  fileSystem.Init(documents.Path().c_str(), documents.Path().c_str(), documents.Path().c_str());
  std::vector<uint8_t> buffer = {1};
  LogCapture log;
  // At this point the archive does not exist; in the next call it exists but lacks the entry. Both
  // must fail without a log line.
  EXPECT_FALSE(fileSystem.ReadFromArchiveIfPresent(FolderDocuments, "runs.dat", "0101", buffer, 1000));
  ASSERT_TRUE(fileSystem.WriteToArchive(FolderDocuments, "runs.dat", "0102", "run", 3, false));
  EXPECT_FALSE(fileSystem.ReadFromArchiveIfPresent(FolderDocuments, "runs.dat", "0101", buffer, 1000));
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(log.All(), "") << "a missing archive or entry is no error";
  EXPECT_TRUE(fileSystem.ReadFromArchiveIfPresent(FolderDocuments, "runs.dat", "0102", buffer, 1000));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "run");
  // Anything else still fails loudly.
  documents.Write("broken.dat", "not a zip");
  EXPECT_FALSE(fileSystem.ReadFromArchiveIfPresent(FolderDocuments, "broken.dat", "0101", buffer, 1000));
  EXPECT_TRUE(log.Contains("Unable to open zip 'broken.dat'\n")) << log.All();
}
