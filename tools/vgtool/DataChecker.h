#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "app/LanguageTable.h"

class CEntity;
class CKeyValues;
class CObject;
class CResourceTemplate;
class FileSystem;

// Checks a scanned data folder with the engine itself: every template is
// loaded, uploaded, instanced and started as the game does it, every resource
// and entity reference its entries (and the description files) write must
// resolve, the code's lookups must find what they look for and every "#key#"
// text must have a translation. Findings are single lines.
class DataChecker {
 public:
  explicit DataChecker(FileSystem& files);

  // Runs every check on the registry's current contents.
  void Run();

  // Adds a finding line (for callers that check more, such as the log).
  void Report(const std::string& line) { findings.push_back(line); }
  const std::vector<std::string>& Findings() const { return findings; }
  int TemplateCount() const { return templateCount; }

 private:
  void CheckCodeResources();
  void CheckMusic(const char* const* tracks, size_t count, const char* usedBy);
  void CheckFontPages();
  void CheckResourceFiles();
  void CheckDescriptions();
  void CheckTemplate(CResourceTemplate* resource);
  void CheckTemplateText(CResourceTemplate* resource);
  void CheckEntries(const char* templateName, CEntity* root, const CKeyValues* firstEntry);
  void CheckBlock(const std::string& where, CObject* object, const CKeyValues* block, const CEntity* owner);
  void CheckResourceName(const std::string& where, const char* key, const char* resourceClass, const char* name);
  void CheckTexts(const char* templateName, CEntity* root);
  void CheckCodeLookups(const char* templateName, CEntity* root);

  FileSystem& files;
  LanguageTable language;
  std::vector<std::string> findings;
  std::set<std::string> reportedKeys;
  int templateCount = 0;
};
