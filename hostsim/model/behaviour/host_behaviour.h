// The host's behaviours that vary between versions of the host or that its documents leave
// unsettled, as switches. A project document's "host" section may set any of them; what it
// leaves unset comes from the host profile the stand-in runs under. The profile "documented" is
// the host as its scripting reference describes it; each other profile plays one unsettled
// behaviour the other way, and "all" plays every one of them at once. docs/project-document.md
// gives each switch with what the host does and where the fact comes from.
#ifndef QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_BEHAVIOUR_H
#define QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_BEHAVIOUR_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hostsim::model {

// Some host versions refuse settings values longer than a limit (1999 bytes has been seen). The
// host's reference documents the refusal when such a value is read (kGet); one that refuses it
// already when saved is possible too. The settings store (state/settings_store.h) obeys it.
enum class SettingsLimitRefuses { kGet, kSave, kBoth };

// The host's preference for the number of undo levels: its default and its range. The undo
// history (state/undo_history.h) keeps that many steps.
constexpr int kDefaultUndoLevels = 32;
constexpr int kFewestUndoLevels = 1;
constexpr int kMostUndoLevels = 99;

// What assigning a layer's in or out point past its source's extent does.
enum class LayerExtent { kRefuse, kClamp };

// What assigning inPoint or outPoint does on a time-reversed layer, which reports its in point
// after its out point: each sets the point it reads (inPoint the later edge in composition time),
// or each sets the edge its name gives in composition time (inPoint the earlier edge, which
// outPoint then reads).
enum class ReversedPoints { kAsRead, kByTime };

// What setTemporalEaseAtKey does with an influence below 0.1, such as the 0 the getters report on
// a side a script turned Bezier: refuses it, or writes 0.1.
enum class SmallInfluence { kRefuse, kRaise };

// What setTemporalEaseAtKey does on a temporally continuous key whose both sides are Bezier when
// the in and out speeds it is given differ: it keeps both, it evens them to their mean, or it
// turns the key's continuity off.
enum class ContinuousEaseSet { kKeep, kEven, kBreak };

// The language of the host's error messages.
enum class MessageLanguage { kEnglish, kGerman };

// The host's behaviour, every switch decided.
struct HostBehaviour {
  // app.settings refuses values longer than this many bytes (seen in 15.0.1); none: no limit.
  std::optional<size_t> settings_value_limit = 1999;
  SettingsLimitRefuses settings_limit_refuses = SettingsLimitRefuses::kBoth;
  int undo_levels = kDefaultUndoLevels;
  // setInterpolationTypeAtKey turning a Linear or Hold side into Bezier gives that side the
  // host's automatic ease (AutomaticEase in curve.h) in place of the ease it had.
  bool type_change_sets_auto_ease = false;
  // setTemporalEaseAtKey makes the key's Linear sides Bezier.
  bool ease_set_makes_bezier = false;
  // A temporal auto-Bezier key keeps its computed eases when an ease is set on it (the set ease
  // does not last while auto-Bezier is on); otherwise setting an ease turns auto-Bezier off.
  bool auto_bezier_survives_ease_set = false;
  // Measured: a script's outPoint past the source is clamped without an error.
  LayerExtent layer_extent = LayerExtent::kClamp;
  ReversedPoints reversed_points = ReversedPoints::kAsRead;
  // Assigning inPoint on a solid moves its out point by as much, keeping its length (one export
  // pair suggests it: 0..10, inPoint = 5, read back 5..15).
  bool in_point_moves_solid = false;
  SmallInfluence small_influence = SmallInfluence::kRefuse;
  // The number of eases setTemporalEaseAtKey demands on a property whose value holds two numbers
  // (two-d, two-d-spatial) and that sets no count of its own; 0: the property's ease count.
  int two_d_setter_ease_count = 0;
  ContinuousEaseSet continuous_ease_set = ContinuousEaseSet::kKeep;
  MessageLanguage message_language = MessageLanguage::kEnglish;
};
bool operator==(const HostBehaviour& a, const HostBehaviour& b);

// The switches a project document sets; each unset one is the profile's.
struct HostSwitches {
  std::optional<std::optional<size_t>> settings_value_limit;  // set to none: no limit
  std::optional<SettingsLimitRefuses> settings_limit_refuses;
  std::optional<int> undo_levels;
  std::optional<bool> type_change_sets_auto_ease;
  std::optional<bool> ease_set_makes_bezier;
  std::optional<bool> auto_bezier_survives_ease_set;
  std::optional<LayerExtent> layer_extent;
  std::optional<ReversedPoints> reversed_points;
  std::optional<bool> in_point_moves_solid;
  std::optional<SmallInfluence> small_influence;
  std::optional<int> two_d_setter_ease_count;
  std::optional<ContinuousEaseSet> continuous_ease_set;
  std::optional<MessageLanguage> message_language;
};

// The behaviour of a host that runs under profile and opens a document with these switches.
HostBehaviour Decide(const HostBehaviour& profile, const HostSwitches& switches);

struct HostProfile {
  const char* name;
  const char* plays;  // one line: what this host does otherwise than the documented one
  HostBehaviour behaviour;
};
// Every profile, "documented" first and "all" last.
const std::vector<HostProfile>& HostProfiles();
// The profile of this name, or null.
const HostProfile* FindHostProfile(const std::string& name);
const HostProfile& DocumentedHost();

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_BEHAVIOUR_HOST_BEHAVIOUR_H
