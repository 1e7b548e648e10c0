// Project documents: a project with its selection, active item, fault switches and host switches,
// as JSON, so a user can write a project, run commands on it and look at it before and after.
// The format is described in docs/project-document.md.
#ifndef QUENVARLITH_HOSTSIM_MODEL_DOCUMENTS_PROJECT_DOCUMENT_H
#define QUENVARLITH_HOSTSIM_MODEL_DOCUMENTS_PROJECT_DOCUMENT_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/behaviour/fault_switches.h"
#include "model/behaviour/host_behaviour.h"
#include "model/json/utf8_text.h"
#include "model/project/project.h"
#include "model/state/settings_store.h"

namespace hostsim::model {

// The one format version this host reads and writes.
constexpr int kDocumentFormatVersion = 1;

struct ProjectDocument {
  Project project;
  std::vector<FaultSwitch> faults;
  HostSwitches host;  // the "host" section: what it sets, the rest left to the host profile
};

// The values of the host switch "settingsLimitRefuses", in the order of SettingsLimitRefuses.
inline constexpr const char* kSettingsLimitRefusesNames[] = {"get", "save", "both"};
// The values of the host switch "layerExtent", in the order of LayerExtent.
inline constexpr const char* kLayerExtentNames[] = {"refuse", "clamp"};
// The values of "reversedPoints", in the order of ReversedPoints.
inline constexpr const char* kReversedPointsNames[] = {"asRead", "byTime"};
// The values of "smallInfluence", in the order of SmallInfluence.
inline constexpr const char* kSmallInfluenceNames[] = {"refuse", "raise"};
// The values of "continuousEaseSet", in the order of ContinuousEaseSet.
inline constexpr const char* kContinuousEaseSetNames[] = {"keep", "even", "break"};
// The values of "messageLanguage", in the order of MessageLanguage.
inline constexpr const char* kMessageLanguageNames[] = {"en", "de"};

// A document that does not read; the message names the place, as in "items[0].layers[1]: ...".
class DocumentError : public std::runtime_error {
 public:
  // The message may quote the input's bytes: it is kept valid UTF-8, whatever they were.
  explicit DocumentError(const std::string& message) : std::runtime_error(ValidUtf8(message)) {}
};

// The reader (document_reader.cpp) reads a document and checks it whole: every value fits its
// property's kind, keys ascend in time, eases and types are ones the property takes, every name
// in the selection and the fault switches is found. Ids are given in document order.
ProjectDocument ReadProjectDocument(const std::string& text);
ProjectDocument LoadProjectDocument(const std::string& path);

// The writer (document_writer.cpp) leaves out what the reader would take by default, and lays
// the text out for people to read (json_layout.h).
std::string WriteProjectDocument(const ProjectDocument& document);
void SaveProjectDocument(const ProjectDocument& document, const std::string& path);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_DOCUMENTS_PROJECT_DOCUMENT_H
