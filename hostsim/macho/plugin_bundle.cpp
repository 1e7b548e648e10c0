/*
 * Recognises a plug-in bundle folder by its property list and builds its executable's path from
 * the name found there by plain text search, not XML parsing.
 */
#include "macho/plugin_bundle.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "macho/macho_error.h"

namespace hostsim {

namespace {

std::string InfoPlistPath(const std::string& bundle) {
  return bundle + "/Contents/Info.plist";
}

// The text of the <string> element after <key>key</key> in an XML property list.
std::string StringAfterKey(const std::string& plist, const std::string& key) {
  const std::string key_element = "<key>" + key + "</key>";
  size_t at = plist.find(key_element);
  if (at == std::string::npos) return "";
  at = plist.find_first_not_of(" \t\r\n", at + key_element.size());
  const std::string open = "<string>";
  // Only whitespace may stand between the key and its string; any other element there counts as no
  // value, the same empty result as a missing key.
  if (at == std::string::npos || plist.compare(at, open.size(), open) != 0) return "";
  at += open.size();
  size_t end = plist.find("</string>", at);
  if (end == std::string::npos) return "";
  return plist.substr(at, end - at);
}

}  // namespace

bool IsPluginBundle(const std::string& path) {
  struct stat info;
  // The second stat overwrites info, so the folder test has to come first.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         stat(InfoPlistPath(path).c_str(), &info) == 0;
}

std::string BundleExecutable(const std::string& bundle) {
  std::ifstream in(InfoPlistPath(bundle), std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened leaves the text empty, so it ends in the error for a missing name
  // below.
  text << in.rdbuf();
  std::string name = StringAfterKey(text.str(), "CFBundleExecutable");
  if (name.empty()) throw MachOError(InfoPlistPath(bundle) + " names no CFBundleExecutable");
  // The name is appended to a path, where a slash or two dots could lead out of the folder.
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    throw MachOError(InfoPlistPath(bundle) +
                     " names an executable outside Contents/MacOS: " + name);
  }
  return bundle + "/Contents/MacOS/" + name;
}

}  // namespace hostsim
