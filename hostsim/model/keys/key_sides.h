// What the host makes of a key's sides beyond what was set on them: the ease a getter reports for
// a Linear or Hold side, the automatic ease the host computes for a key, and the average speed of
// a segment these are made of. Key indices count from 1.
//
// A Bezier side reports the ease stored on it. A Linear side reports influence 100/6 % and, as
// speed, its segment's average speed in the host's units; a Hold side, a Linear side whose
// segment has a Hold end, and a Linear side with no segment (the first key's in side, the last
// key's out side), report speed 0. The ease stored on such a side is kept and shows once the side
// turns Bezier. A roving key reports speed 0 at influence 0 on both sides.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEYS_KEY_SIDES_H
#define QUENVARLITH_HOSTSIM_MODEL_KEYS_KEY_SIDES_H

#include <optional>
#include <vector>

#include "model/project/project.h"

namespace hostsim::model {

enum class KeySide { kIn, kOut };

// The influence of an ease the host makes itself, in percent.
constexpr double kHostInfluence = 100.0 / 6;

// How far an array value with one ease per side travels from key first_key to the next, in the
// units its speed is given in: the length of the motion path for a spatial property (along the
// keys' spatial tangents), 255 times the straight-line distance for a colour (its components run
// from 0 to 1, its speeds from 0 to 255 per second), the straight-line distance otherwise. None
// for a property of another kind and for a segment that does not exist.
std::optional<double> SegmentTravel(const PropertyNode& property, int first_key);

// The average speed of the segment from key first_key to the next, in the host's units, one value
// per ease of the property: signed per dimension for a number or a property with an ease per
// dimension, the travel (above) per second for an array with one ease (a position, a colour).
// None for object values (shapes) and for a segment that does not exist.
std::optional<std::vector<double>> SegmentAverage(const PropertyNode& property, int first_key);

// The eases keyInTemporalEase or keyOutTemporalEase gives.
std::vector<Ease> ReportedEases(const PropertyNode& property, int key, KeySide side);

// The ease the host gives one side of a key it eases itself, one per ease of the property:
// influence 100/6 % and, as speed, the mean of the average speeds of the segments that meet at
// the key; at the first or last key the inner side takes its one segment's and the outer side 0
// (0 too for a key alone or values that are objects).
std::vector<Ease> AutomaticEase(const PropertyNode& property, int key, KeySide side);

// The host computes the eases of a temporal auto-Bezier key whose both sides are Bezier: each side
// gets its automatic ease. Made when a property is read, for every key, and after every change
// for the keys whose segments the change may have moved: first_key to last_key and their
// neighbours (the automatic ease depends on the segments that meet at a key, nothing else).
void ComputeAutoBezierKeys(PropertyNode& property);
void ComputeAutoBezierKeys(PropertyNode& property, int first_key, int last_key);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEYS_KEY_SIDES_H
