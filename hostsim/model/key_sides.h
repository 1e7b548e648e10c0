// What the host makes of a key's sides beyond what was set on them: the ease a getter reports for
// a Linear or Hold side, the automatic ease the host computes for a key, and the average speed of
// a segment these are made of. Key indices count from 1.
//
// A Bezier side reports the ease stored on it. A Linear side reports influence 100/6 % and, as
// speed, its segment's average speed; a Hold side, and a Linear side with no segment (the first
// key's in side, the last key's out side), report speed 0. The ease stored on such a side is kept
// and shows once the side turns Bezier.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEY_SIDES_H
#define QUENVARLITH_HOSTSIM_MODEL_KEY_SIDES_H

#include <optional>
#include <vector>

#include "model/project.h"

namespace hostsim::model {

enum class KeySide { kIn, kOut };

// The influence of an ease the host makes itself, in percent.
constexpr double kHostInfluence = 100.0 / 6;

// The average speed of the segment from key first_key to the next, one value per ease of the
// property: signed per dimension for a number or a property with an ease per dimension, the
// straight-line distance per second for an array with one ease (a position, a colour). None for
// object values (shapes) and for a segment that does not exist.
std::optional<std::vector<double>> SegmentAverage(const PropertyNode& property, int first_key);

// The eases keyInTemporalEase or keyOutTemporalEase gives.
std::vector<Ease> ReportedEases(const PropertyNode& property, int key, KeySide side);

// The ease the host gives a key it eases itself, one per ease of the property: influence 100/6 %
// and, as speed, the mean of the average speeds of the segments that meet at the key (the one
// segment's at an end key, 0 for a key alone or values that are objects).
std::vector<Ease> AutomaticEase(const PropertyNode& property, int key);

// The host computes the eases of a temporal auto-Bezier key whose both sides are Bezier: both its
// sides get the automatic ease. Made after every change to the property.
void ComputeAutoBezierKeys(PropertyNode& property);

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEY_SIDES_H
