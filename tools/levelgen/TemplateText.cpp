/*
 * Builds the template text in memory, with depth counting the open blocks and setting the tabs of
 * each line. Entry and Finish close whatever is still open.
 */
#include "tools/levelgen/TemplateText.h"

#include <cmath>
#include <cstdio>

std::string FormatNumber(double value) {
  if (std::fabs(value) < 1e-9) value = 0;  // no "-0"
  char buffer[32];
  // %g keeps six significant digits: 1234567 comes out as 1.23457e+06.
  snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

std::string FormatPair(double x, double y) { return FormatNumber(x) + ";" + FormatNumber(y); }

std::string TemplateText::Quoted(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void TemplateText::Line(const std::string& line) {
  text.append(depth, '\t');
  text += line;
  text += "\r\n";
}

int TemplateText::Entry(const std::string& label, const std::string& className, int parentUid) {
  while (depth > 0) Close();
  Open(label);
  const int uid = nextUid++;
  Property("className", className);
  Property("m_uid", std::to_string(uid));
  // A parent of 0 gives "0", 5 gives "0.5", and -1 leaves the property out.
  if (parentUid >= 0) Property("m_parent", parentUid == 0 ? "0" : "0." + std::to_string(parentUid));
  return uid;
}

void TemplateText::Property(const std::string& key, const std::string& value) {
  Line(Quoted(key) + " = " + Quoted(value));
}

void TemplateText::Open(const std::string& key) {
  Line(Quoted(key) + " = {");
  ++depth;
}

void TemplateText::Close() {
  // Depth drops first so that the brace lines up with the line that opened the block.
  --depth;
  Line("}");
}

std::string TemplateText::Finish() {
  while (depth > 0) Close();
  return text;
}
