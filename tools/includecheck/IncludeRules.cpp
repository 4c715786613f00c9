#include "tools/includecheck/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '.' || c == '*';
}

// The text from offset to the end of its paragraph (a blank line).
std::string Paragraph(const std::string& text, size_t offset) {
  const size_t end = text.find("\n\n", offset);
  return text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

// The statement's first sentence: up to a full stop followed by a blank, or the end.
std::string FirstSentence(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '.' && (i + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 1]))))
      return text.substr(0, i);
  return text;
}

// Path-like words (with a "/"), the word after each and whether "(entry points)" follows.
struct PathWord {
  std::string path;
  bool entryPointsOnly;
};

std::vector<PathWord> PathWords(const std::string& text, const std::vector<std::string>& topFolders) {
  std::vector<PathWord> words;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsTokenChar(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsTokenChar(text[end])) ++end;
    std::string word = text.substr(i, end - i);
    while (!word.empty() && word.back() == '.') word.pop_back();
    const size_t slash = word.find('/');
    const bool project = slash != std::string::npos &&
                         std::find(topFolders.begin(), topFolders.end(), word.substr(0, slash)) != topFolders.end();
    if (project) {
      size_t next = end;
      while (next < text.size() && (text[next] == ' ' || text[next] == '`')) ++next;
      words.push_back({word, text.compare(next, 14, "(entry points)") == 0});
    }
    i = end;
  }
  return words;
}

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::string name;
  for (char c : list + ",") {
    if (c == ',') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      name += c;
    }
  }
  return names;
}

// "Entry points:" lists backticked names relative to the folder.
std::vector<std::string> EntryPoints(const std::string& folder, const std::string& readme) {
  std::vector<std::string> entries;
  const size_t at = readme.find("Entry point");
  if (at == std::string::npos) return entries;
  const std::string paragraph = Paragraph(readme, at);
  static const std::regex kQuoted("`([A-Za-z0-9_/*.]+\\.h)`");
  for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), kQuoted), end; it != end; ++it)
    entries.push_back(folder + "/" + (*it)[1].str());
  return entries;
}

bool MatchesPattern(const std::string& pattern, const std::string& path) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return pattern == path;
  const std::string head = pattern.substr(0, star);
  const std::string tail = pattern.substr(star + 1);
  return path.size() >= head.size() + tail.size() && path.compare(0, head.size(), head) == 0 &&
         path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
         path.find('/', head.size()) == std::string::npos;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

class RuleBook {
 public:
  explicit RuleBook(const fs::path& root) : root(root) {
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        topFolders.push_back(entry.path().filename().string());
  }

  bool IsProjectPath(const std::string& include) const {
    const size_t slash = include.find('/');
    return slash != std::string::npos &&
           std::find(topFolders.begin(), topFolders.end(), include.substr(0, slash)) != topFolders.end();
  }

  // The rule of folder (root-relative), read once; null when its README states none.
  const FolderRule* RuleOf(const std::string& folder) {
    auto found = rules.find(folder);
    if (found == rules.end()) {
      const fs::path readme = root / folder / "README.md";
      FolderRule rule;
      if (fs::exists(readme)) rule = ParseFolderRule(folder, ReadText(readme), topFolders);
      found = rules.emplace(folder, rule).first;
    }
    return found->second.statements.empty() ? nullptr : &found->second;
  }

  // The nearest folder rule of a root-relative file.
  const FolderRule* GoverningRule(const std::string& file) {
    for (fs::path folder = fs::path(file).parent_path(); !folder.empty(); folder = folder.parent_path())
      if (const FolderRule* rule = RuleOf(folder.generic_string())) return rule;
    return nullptr;
  }

  bool Admits(const FolderRule& rule, const std::string& file, const std::string& include) {
    if (StartsWith(include, rule.folder + "/")) return true;
    const IncludeStatement& statement = StatementFor(rule, fs::path(file).stem().string());
    for (const std::string& path : statement.paths)
      if (include == path) return true;
    for (const std::string& folder : statement.folders)
      if (StartsWith(include, folder)) return true;
    for (const std::string& folder : statement.entryFolders) {
      if (!StartsWith(include, folder)) continue;
      RuleOf(folder.substr(0, folder.size() - 1));
      for (const std::string& entry : rules[folder.substr(0, folder.size() - 1)].entryPoints)
        if (MatchesPattern(entry, include)) return true;
    }
    return false;
  }

  const std::vector<std::string>& TopFolders() const { return topFolders; }

 private:
  static const IncludeStatement& StatementFor(const FolderRule& rule, const std::string& stem) {
    for (const IncludeStatement& statement : rule.statements)
      if (std::find(statement.files.begin(), statement.files.end(), stem) != statement.files.end()) return statement;
    for (const IncludeStatement& statement : rule.statements)
      if (statement.files.empty()) return statement;
    static const IncludeStatement kNothing;
    return kNothing;
  }

  fs::path root;
  std::vector<std::string> topFolders;
  std::map<std::string, FolderRule> rules;
};

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".cc";
}

bool IsSkipped(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name == "build" || (!name.empty() && name[0] == '.')) return true;
  }
  return false;
}

}  // namespace

FolderRule ParseFolderRule(const std::string& folder, const std::string& readme,
                           const std::vector<std::string>& topFolders) {
  FolderRule rule;
  rule.folder = folder;
  rule.entryPoints = EntryPoints(folder, readme);
  size_t at = 0;
  while ((at = readme.find("May include", at)) != std::string::npos) {
    const bool lineStart = at == 0 || readme[at - 1] == '\n';
    std::string text = Paragraph(readme, at + 11);
    at += 11;
    if (!lineStart) continue;
    IncludeStatement statement;
    if (!text.empty() && text[0] == ' ' && text.find('(') == 1) {
      const size_t close = text.find(')');
      if (close == std::string::npos) continue;
      statement.files = Names(text.substr(2, close - 2));
      text = text.substr(close + 1);
    }
    if (text.empty() || text[0] != ':') continue;
    for (const PathWord& word : PathWords(FirstSentence(text.substr(1)), topFolders)) {
      if (word.path.back() != '/')
        statement.paths.push_back(word.path);
      else if (word.entryPointsOnly)
        statement.entryFolders.push_back(word.path);
      else
        statement.folders.push_back(word.path);
    }
    rule.statements.push_back(statement);
  }
  return rule;
}

std::vector<std::string> CheckIncludeRules(const fs::path& root, uint32_t* checkedFiles) {
  RuleBook book(root);
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && IsSkipped(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path())) files.push_back(relative.generic_string());
  }
  std::sort(files.begin(), files.end());
  static const std::regex kInclude("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  std::vector<std::string> findings;
  uint32_t checked = 0;
  for (const std::string& file : files) {
    const FolderRule* rule = book.GoverningRule(file);
    if (!rule) continue;
    ++checked;
    std::istringstream lines(ReadText(root / file));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const std::string include = match[1].str();
      if (!book.IsProjectPath(include) || book.Admits(*rule, file, include)) continue;
      findings.push_back(file + ":" + std::to_string(number) + ": includes \"" + include + "\", which " + rule->folder +
                         "/README.md does not allow");
    }
  }
  if (checkedFiles) *checkedFiles = checked;
  return findings;
}
