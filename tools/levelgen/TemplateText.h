#pragma once

#include <string>
#include <vector>

// Writes entity templates in the key/value text form the engine reads: one
// top-level entry per entity, every value quoted, tab indentation, CR LF line
// ends. Uids are handed out in entry order from 1 (the root).
class TemplateText {
 public:
  // Opens the next entry; parentUid 0 for the root's children, -1 for the
  // root itself. Returns the entry's uid.
  int Entry(const std::string& label, const std::string& className, int parentUid);
  void Property(const std::string& key, const std::string& value);
  // Opens and closes a nested block ("m_propertyController" = { ... }).
  void Open(const std::string& key);
  void Close();

  // The finished text; every entry and block must be closed by then.
  std::string Finish();

 private:
  void Line(const std::string& text);
  static std::string Quoted(const std::string& text);

  std::string text;
  int depth = 0;
  int nextUid = 1;
};

// Numbers as templates write them (%g, so 0.5 not 0.500000).
std::string FormatNumber(double value);
std::string FormatPair(double x, double y);
