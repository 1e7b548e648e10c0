// The soak: one host session running thousands of commands, those of the module's menu in a seeded
// mix with undo, while the user changes keys and layer points between them as one would. Once the
// undo history is full, the heap must stay flat and the history at the host's undo levels; the time
// per command is printed for the first and the last thousand, and not checked.
//
//   soak --module M --project P [--commands N]   (2,000 by default; scripts/soak runs 10,000)
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "duktape.h"
#include "heap_in_use.h"
#include "model/documents/project_document.h"
#include "model/state/undo_history.h"
#include "stand_in.h"

namespace {

using hostsim::model::Key;
using hostsim::model::Layer;

constexpr int kBlock = 1000;  // commands per figure
// Heap growth allowed between the end of the first block and the end of the last: room for the
// allocator's own bookkeeping, far below the 0.6 to 1 KB per command an unbounded history takes.
constexpr double kAllowedGrowth = 0.05;
constexpr size_t kAllowedGrowthFloor = 64 * 1024;

// The user between commands: nudges the eases of the selected keys and moves the layers' in and
// out points, so that the next paste or trim changes something again.
void UserEdits(hostsim::StandIn& stand_in, std::mt19937& random) {
  hostsim::model::Project& project = stand_in.host().model().EditProject();
  std::uniform_real_distribution<double> influence(5, 95), speed(-500, 500), point(0, 0.6);
  for (hostsim::model::Item& item : project.items) {
    for (Layer& layer : item.layers) {
      if (layer.locked) continue;
      layer.in_point = point(random);
      layer.out_point = item.duration - point(random);
      for (hostsim::model::PropertyNode& group : layer.properties) {
        for (hostsim::model::PropertyNode& property : group.children) {
          for (Key& key : property.keys) {
            if (!key.selected) continue;
            for (hostsim::model::Ease& ease : key.in_ease)
              ease = {speed(random), influence(random)};
          }
        }
      }
    }
  }
}

struct Block {
  double seconds = 0;
  size_t heap_at_end = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string module_path, project_path;
  int commands = 2 * kBlock;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--module" && i + 1 < argc) {
      module_path = argv[++i];
    } else if (arg == "--project" && i + 1 < argc) {
      project_path = argv[++i];
    } else if (arg == "--commands" && i + 1 < argc) {
      commands = std::atoi(argv[++i]);
    } else {
      module_path.clear();
      break;
    }
  }
  if (module_path.empty() || project_path.empty() || commands < 2 * kBlock ||
      commands % kBlock != 0) {
    std::cerr << "usage: soak --module MODULE --project PROJECT.json [--commands N]"
                 " (N a multiple of 1000, at least 2000)\n";
    return 2;
  }

  hostsim::StandIn stand_in("", module_path);
  try {
    stand_in.host().OpenDocument(project_path);
  } catch (const std::exception& e) {
    std::cerr << "soak: " << e.what() << "\n";
    return 1;
  }
  const std::string failed = stand_in.Start();
  if (!failed.empty()) {
    std::cerr << "soak: the module does not load: " << failed << "\n";
    return 1;
  }
  const size_t levels = static_cast<size_t>(stand_in.host().model().undo().levels());
  // The module's items on the Keyframe Assistant menu, top first.
  std::vector<std::string> menu_commands;
  for (const hostsim::MenuItem& item : stand_in.session().keyframe_assistant_menu().items()) {
    if (item.from_module) menu_commands.push_back(item.text);
  }
  if (menu_commands.empty()) {
    std::cerr << "soak: the module put no items on the menu\n";
    return 1;
  }
  const int undo = static_cast<int>(menu_commands.size());

  std::mt19937 random(13);
  std::uniform_int_distribution<int> choice(0, undo);  // one of the commands, or undo
  std::vector<Block> blocks(static_cast<size_t>(commands / kBlock));
  int failures = 0;
  size_t most_steps = 0, undos = 0;
  for (int done = 0; done < commands; ++done) {
    UserEdits(stand_in, random);
    const int pick = choice(random);
    const auto start = std::chrono::steady_clock::now();
    if (pick == undo) {
      undos += stand_in.host().Undo() ? 1 : 0;
    } else if (!stand_in.RunCommand(menu_commands[pick]).enabled) {
      std::cout << "FAIL  \"" << menu_commands[pick] << "\" is not on the menu\n";
      return 1;
    }
    Block& block = blocks[static_cast<size_t>(done / kBlock)];
    block.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    most_steps = std::max(most_steps, stand_in.host().UndoStepNames().size());
    // A long session looks at nothing it keeps: the records of each run are let go.
    stand_in.host().ClearRecords();
    stand_in.ForgetRuns();
    if ((done + 1) % kBlock == 0) {
      // The engine's garbage is collected first, so that its timing does not show as growth.
      duk_gc(stand_in.engine().context(), 0);
      duk_gc(stand_in.engine().context(), 0);
      block.heap_at_end = quenvarlith_soak::HeapInUse();
    }
  }

  const std::vector<std::string> misbehaviour = stand_in.Misbehaviour();
  for (const std::string& what : misbehaviour) std::cout << "FAIL  misbehaviour: " << what << "\n";
  failures += static_cast<int>(misbehaviour.size());

  const Block& first = blocks.front();
  const Block& last = blocks.back();
  std::printf("%d commands (%zu undone), undo history at most %zu of %zu levels\n", commands, undos,
              most_steps, levels);
  const double to_ms = 1000.0 / kBlock;
  std::printf("time per command: first thousand %.3f ms, last thousand %.3f ms (ratio %.2f)\n",
              first.seconds * to_ms, last.seconds * to_ms, last.seconds / first.seconds);
  std::printf("heap in use: after the first thousand %zu KB, after the last %zu KB (",
              first.heap_at_end / 1024, last.heap_at_end / 1024);
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::printf("%s%zu", i == 0 ? "" : " ", blocks[i].heap_at_end / 1024);
  }
  std::printf(" KB after each thousand)\n");
  if (most_steps > levels) {
    std::cout << "FAIL  the undo history grew past the host's " << levels << " levels\n";
    ++failures;
  }
  if (most_steps < levels) {
    std::cout << "FAIL  the undo history never filled: the soak does not test it\n";
    ++failures;
  }
  const size_t allowed =
      std::max(kAllowedGrowthFloor, static_cast<size_t>(first.heap_at_end * kAllowedGrowth));
  if (last.heap_at_end > first.heap_at_end + allowed) {
    std::cout << "FAIL  the heap grew by " << (last.heap_at_end - first.heap_at_end) / 1024
              << " KB once the undo history was full (allowed " << allowed / 1024 << " KB)\n";
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
