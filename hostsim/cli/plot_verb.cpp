// The plot verb: draws properties' value and speed graphs, or layers' bars against their keys,
// from a project document, and from a second one (the project after a command) on the same axes.
#include <filesystem>
#include <iostream>

#include "cli/curve_pictures.h"
#include "cli/verbs.h"
#include "model/documents/project_document.h"
#include "model/project/node_index.h"
#include "model/project/project_paths.h"

namespace hostsim {

namespace {

// Turns the plot options into one CurvePicture and has it drawn to the --out file. PlotVerb parses
// the arguments, opens one or two project documents, looks up every requested path in each of
// them, and only then draws, so a path that cannot be found ends the verb before any drawing. The
// lookups return pointers rather than copies, so the opened projects have to stay alive until the
// picture is done.
const char kUsage[] =
    "usage: hostsim plot --project PROJECT.json [--after AFTER.json] [--comp COMP]\n"
    "                    --property PATH [--property ...] --out PICTURE.png|PICTURE.svg\n"
    "       hostsim plot --project PROJECT.json [--after AFTER.json] [--comp COMP]\n"
    "                    --layer PATH [--layer ...] --out PICTURE.png|PICTURE.svg\n"
    "  PATH as in a project document, e.g. Title/Transform/Position, or Title for a layer\n";

// A project opened for drawing, with its index for finding properties.
struct Opened {
  model::Project project;
  model::NodeIndex index;
};

// Loads first and indexes second: the index is built from the project already stored in opened,
// not from the temporary the loader returns. A false result means the reason has been printed, so
// the caller only has to return.
bool Open(const std::string& path, Opened* opened) {
  try {
    opened->project = model::LoadProjectDocument(path).project;
    opened->index.Build(opened->project);
    return true;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return false;
  }
}

// What the path names in the composition (the active one when comp is empty), or null with a
// message saying why.
const model::NodeRef* FindNode(const Opened& opened, const std::string& comp,
                               const std::string& path, const std::string& document) {
  // Stays null when no item has the active id or the name is unknown; the check below turns that
  // into a message.
  const model::Item* item = nullptr;
  if (comp.empty()) {
    for (const model::Item& candidate : opened.project.items) {
      if (candidate.id == opened.project.active_item) item = &candidate;
    }
  } else {
    item = model::FindItem(opened.project, comp);
  }
  // An item that exists but is of another type, such as one named by --comp that is not a
  // composition, gets the same message as a missing one.
  if (!item || item->type != model::ItemType::kComp) {
    std::cerr << "hostsim: " << document << " has no composition "
              << (comp.empty() ? "active" : "\"" + comp + "\"") << "\n";
    return nullptr;
  }
  std::string error;
  // An id of 0 means the path led nowhere, and the index is then not asked; error holds the text
  // to print.
  const int id = model::FindInComp(*item, path, &error);
  const model::NodeRef* ref = id ? opened.index.Find(id) : nullptr;
  if (!ref) std::cerr << "hostsim: " << document << ": " << error << "\n";
  return ref;
}

// The leaf property the path names, or null with a message saying why.
const model::PropertyNode* Find(const Opened& opened, const std::string& comp,
                                const std::string& path, const std::string& document) {
  const model::NodeRef* ref = FindNode(opened, comp, path, document);
  if (!ref) return nullptr;
  // FindNode also resolves paths to nodes that are not leaf properties. A node without a property,
  // or one whose type is not kProperty, has to be refused here because only a leaf can be
  // returned.
  if (!ref->property || ref->property->type != model::NodeType::kProperty) {
    std::cerr << "hostsim: " << document << ": no property " << path << "\n";
    return nullptr;
  }
  return ref->property;
}

// The layer the path names, or null with a message saying why.
const model::Layer* FindLayer(const Opened& opened, const std::string& comp,
                              const std::string& path, const std::string& document) {
  const model::NodeRef* ref = FindNode(opened, comp, path, document);
  if (!ref) return nullptr;
  // Checking the kind keeps a path that goes on below a layer, such as Title/Transform/Position,
  // from being taken for the layer itself.
  if (ref->kind != model::NodeRef::Kind::kLayer) {
    std::cerr << "hostsim: " << document << ": no layer " << path << "\n";
    return nullptr;
  }
  return ref->layer;
}

}  // namespace

int PlotVerb(const Args& args) {
  std::string project_path, after_path, comp, out;
  std::vector<std::string> paths, layer_paths;
  // No arguments at all count as a usage error, and the first bad argument sets the same flag,
  // which ends the loop.
  bool usage = args.empty();
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    // An option that comes last has no value, so it matches none of the branches and falls to the
    // final else as a usage error. The value itself is not examined: "--comp --out" makes the
    // composition's name "--out".
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--project" && has_value) {
      project_path = args[++i];
    } else if (args[i] == "--after" && has_value) {
      after_path = args[++i];
    } else if (args[i] == "--comp" && has_value) {
      comp = args[++i];
    } else if (args[i] == "--property" && has_value) {
      paths.push_back(args[++i]);
    } else if (args[i] == "--layer" && has_value) {
      layer_paths.push_back(args[++i]);
    } else if (args[i] == "--out" && has_value) {
      out = args[++i];
    } else {
      usage = true;
    }
  }
  // Without --out the path is empty and so is its extension, which the test below refuses; the
  // comparison is case-sensitive, so ".PNG" is refused too.
  const std::string extension = std::filesystem::path(out).extension().string();
  // Comparing the two empty() results demands exactly one kind of path: with neither given it is
  // true == true, with both given false == false, and either way the usage is shown.
  if (usage || project_path.empty() || paths.empty() == layer_paths.empty() ||
      (extension != ".png" && extension != ".svg")) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  // Declared ahead of the picture, which keeps pointers into them. Without --after the second one
  // stays empty and is never searched.
  Opened before, after;
  if (!Open(project_path, &before)) return kExitFailed;
  if (!after_path.empty() && !Open(after_path, &after)) return kExitFailed;

  CurvePicture picture;
  picture.out = out;
  picture.title = after_path.empty() ? project_path : project_path + " and " + after_path;
  for (const std::string& path : paths) {
    PlottedProperty plotted{path, Find(before, comp, path, project_path), nullptr};
    if (!plotted.before) return kExitFailed;
    if (!after_path.empty()) {
      // The same path and composition are looked up afresh in the second document. With no --comp,
      // each document's own active composition is used, so the two may differ.
      plotted.after = Find(after, comp, path, after_path);
      if (!plotted.after) return kExitFailed;
    }
    picture.properties.push_back(plotted);
  }
  for (const std::string& path : layer_paths) {
    PlottedLayer plotted{path, FindLayer(before, comp, path, project_path), nullptr};
    if (!plotted.before) return kExitFailed;
    if (!after_path.empty()) {
      plotted.after = FindLayer(after, comp, path, after_path);
      if (!plotted.after) return kExitFailed;
    }
    picture.layers.push_back(plotted);
  }
  // An empty string means success; anything else is the message to show.
  const std::string failure = DrawCurvePictures({picture});
  if (!failure.empty()) {
    std::cerr << "hostsim: " << failure << "\n";
    return kExitFailed;
  }
  std::cout << "drew " << out << "\n";
  return kExitOk;
}

}  // namespace hostsim
