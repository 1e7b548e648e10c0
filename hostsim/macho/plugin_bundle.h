// A macOS plug-in bundle (Name.plugin/Contents/...): the executable its Info.plist names.
#ifndef QUENVARLITH_HOSTSIM_MACHO_PLUGIN_BUNDLE_H
#define QUENVARLITH_HOSTSIM_MACHO_PLUGIN_BUNDLE_H

#include <string>

namespace hostsim {

// Whether path is a bundle folder (it holds Contents/Info.plist).
bool IsPluginBundle(const std::string& path);

// The path of Contents/MacOS/<CFBundleExecutable>. Raises MachOError when the Info.plist names
// no executable or names one outside the bundle.
std::string BundleExecutable(const std::string& bundle);

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_MACHO_PLUGIN_BUNDLE_H
