/*
 * Builds the table of host profiles and lays a document's switches over one of them. MakeProfiles
 * starts each entry from a default-constructed HostBehaviour and changes at most one switch in it,
 * except in "all", which sets many at once. HostProfiles makes that table once and keeps it, and
 * the two lookups hand out pointers and references into it. Decide copies a profile's behaviour
 * and overwrites what the document set, so the shared table stays as it was built.
 */
#include "model/behaviour/host_behaviour.h"

#include <tuple>

namespace hostsim::model {

// Compares through tuples of references, so nothing is copied. A field added to HostBehaviour has
// to be added to both lists at the same place; left out, two behaviours that differ only in it
// compare equal.
bool operator==(const HostBehaviour& a, const HostBehaviour& b) {
  return std::tie(a.settings_value_limit, a.settings_limit_refuses, a.undo_levels,
                  a.type_change_sets_auto_ease, a.ease_set_makes_bezier,
                  a.auto_bezier_survives_ease_set, a.layer_extent, a.reversed_points,
                  a.in_point_moves_solid, a.small_influence, a.two_d_setter_ease_count,
                  a.continuous_ease_set, a.message_language) ==
         std::tie(b.settings_value_limit, b.settings_limit_refuses, b.undo_levels,
                  b.type_change_sets_auto_ease, b.ease_set_makes_bezier,
                  b.auto_bezier_survives_ease_set, b.layer_extent, b.reversed_points,
                  b.in_point_moves_solid, b.small_influence, b.two_d_setter_ease_count,
                  b.continuous_ease_set, b.message_language);
}

// Each test below asks whether the document gave the switch, not what it gave. A document's false
// therefore overrides a profile's true: under "all", an explicit false for in_point_moves_solid
// leaves solids' out points alone.
HostBehaviour Decide(const HostBehaviour& profile, const HostSwitches& switches) {
  HostBehaviour decided = profile;
  // The switch is an optional within an optional, and the star takes off only the outer one. A
  // document that asks for no limit has the outer one set and the inner one empty, so the
  // profile's 1999 gives way to none; a document that is silent keeps the 1999.
  if (switches.settings_value_limit) decided.settings_value_limit = *switches.settings_value_limit;
  if (switches.settings_limit_refuses) {
    decided.settings_limit_refuses = *switches.settings_limit_refuses;
  }
  if (switches.undo_levels) decided.undo_levels = *switches.undo_levels;
  if (switches.type_change_sets_auto_ease) {
    decided.type_change_sets_auto_ease = *switches.type_change_sets_auto_ease;
  }
  if (switches.ease_set_makes_bezier)
    decided.ease_set_makes_bezier = *switches.ease_set_makes_bezier;
  if (switches.auto_bezier_survives_ease_set) {
    decided.auto_bezier_survives_ease_set = *switches.auto_bezier_survives_ease_set;
  }
  if (switches.layer_extent) decided.layer_extent = *switches.layer_extent;
  if (switches.reversed_points) decided.reversed_points = *switches.reversed_points;
  if (switches.in_point_moves_solid) decided.in_point_moves_solid = *switches.in_point_moves_solid;
  if (switches.small_influence) decided.small_influence = *switches.small_influence;
  if (switches.two_d_setter_ease_count) {
    decided.two_d_setter_ease_count = *switches.two_d_setter_ease_count;
  }
  if (switches.continuous_ease_set) decided.continuous_ease_set = *switches.continuous_ease_set;
  if (switches.message_language) decided.message_language = *switches.message_language;
  return decided;
}

namespace {

// Takes a lambda that edits a default behaviour, so a table entry names just the switch it turns
// and follows the defaults in every other one.
template <typename Change>
HostBehaviour Documented(Change change) {
  HostBehaviour behaviour;
  change(behaviour);
  return behaviour;
}

std::vector<HostProfile> MakeProfiles() {
  // The first entry has to stay first, since DocumentedHost returns the front of this table
  // without looking at its name.
  std::vector<HostProfile> profiles = {
      {"documented", "the host as its scripting reference describes it", HostBehaviour{}},
      {"typeChangeSetsAutoEase",
       "a side that a type change makes Bezier gets the host's automatic ease",
       Documented([](HostBehaviour& b) { b.type_change_sets_auto_ease = true; })},
      {"easeSetMakesBezier", "setting an ease makes the key's Linear sides Bezier",
       Documented([](HostBehaviour& b) { b.ease_set_makes_bezier = true; })},
      {"setterEaseCount", "the ease setter wants 3 eases on properties whose value holds 2 numbers",
       Documented([](HostBehaviour& b) { b.two_d_setter_ease_count = 3; })},
      {"autoBezierSurvivesEaseSet",
       "an auto-Bezier key keeps computing its eases when one is set on it",
       Documented([](HostBehaviour& b) { b.auto_bezier_survives_ease_set = true; })},
      {"settingsRefuseGet", "a setting past the length limit is stored, and refused when read",
       Documented([](HostBehaviour& b) { b.settings_limit_refuses = SettingsLimitRefuses::kGet; })},
      {"settingsRefuseSave", "a setting past the length limit is refused when saved only",
       Documented(
           [](HostBehaviour& b) { b.settings_limit_refuses = SettingsLimitRefuses::kSave; })},
      {"layerExtentRefuse", "an in or out point past the layer's source is refused, not clamped",
       Documented([](HostBehaviour& b) { b.layer_extent = LayerExtent::kRefuse; })},
      {"reversedPointsByTime",
       "on a reversed layer inPoint sets the earlier edge in composition time, outPoint the later",
       Documented([](HostBehaviour& b) { b.reversed_points = ReversedPoints::kByTime; })},
      {"inPointMovesSolid", "assigning inPoint on a solid moves its out point by as much",
       Documented([](HostBehaviour& b) { b.in_point_moves_solid = true; })},
      {"smallInfluenceRaised", "the ease setter writes an influence below 0.1 as 0.1",
       Documented([](HostBehaviour& b) { b.small_influence = SmallInfluence::kRaise; })},
      {"continuousEaseEvens",
       "unequal in and out speeds set on a continuous key are evened to their mean",
       Documented([](HostBehaviour& b) { b.continuous_ease_set = ContinuousEaseSet::kEven; })},
      {"continuousEaseBreaks",
       "unequal in and out speeds set on a continuous key turn its continuity off",
       Documented([](HostBehaviour& b) { b.continuous_ease_set = ContinuousEaseSet::kBreak; })},
      {"germanMessages", "the host's error messages are in German",
       Documented([](HostBehaviour& b) { b.message_language = MessageLanguage::kGerman; })},
  };
  // Filled by hand: a switch that gains a profile above needs its line here too. A switch holds
  // one value, so where two profiles turn the same switch only one can be played, kGet rather than
  // kSave and kEven rather than kBreak.
  HostBehaviour all;
  all.type_change_sets_auto_ease = true;
  all.ease_set_makes_bezier = true;
  all.two_d_setter_ease_count = 3;
  all.auto_bezier_survives_ease_set = true;
  all.settings_limit_refuses = SettingsLimitRefuses::kGet;
  all.layer_extent = LayerExtent::kRefuse;
  all.reversed_points = ReversedPoints::kByTime;
  all.in_point_moves_solid = true;
  all.small_influence = SmallInfluence::kRaise;
  all.continuous_ease_set = ContinuousEaseSet::kEven;
  all.message_language = MessageLanguage::kGerman;
  profiles.push_back({"all",
                      "every behaviour above at once (the settings refused when read, unequal "
                      "speeds on a continuous key evened)",
                      all});
  return profiles;
}

}  // namespace

const std::vector<HostProfile>& HostProfiles() {
  // Built on the first call, which the language makes safe across threads, and not changed
  // afterwards, so pointers from FindHostProfile stay good while the program runs.
  static const std::vector<HostProfile> profiles = MakeProfiles();
  return profiles;
}

// The match is exact, case included, and compares the text, since a std::string stands on one
// side. Callers have to handle null for an unknown name.
const HostProfile* FindHostProfile(const std::string& name) {
  for (const HostProfile& profile : HostProfiles()) {
    if (name == profile.name) return &profile;
  }
  return nullptr;
}

const HostProfile& DocumentedHost() {
  return HostProfiles().front();
}

}  // namespace hostsim::model
