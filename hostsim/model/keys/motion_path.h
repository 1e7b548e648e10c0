// The motion path of a spatial property between two keys, as the host draws it in the
// composition: the cubic Bezier curve from the first key's value to the second's, its inner
// control points the first value plus the first key's out tangent and the second value plus the
// second key's in tangent. Speeds of spatial properties are measured along this path.
#ifndef QUENVARLITH_HOSTSIM_MODEL_KEYS_MOTION_PATH_H
#define QUENVARLITH_HOSTSIM_MODEL_KEYS_MOTION_PATH_H

#include <vector>

namespace hostsim::model {

class MotionPath {
 public:
  // Tangents may be empty (no tangent: the path leaves or reaches the key straight); a component
  // missing from any of the four, or NaN, counts as 0 (component.h).
  MotionPath(const std::vector<double>& from, const std::vector<double>& out_tangent,
             const std::vector<double>& in_tangent, const std::vector<double>& to);

  // The length of the path, within 1e-12 of it relative (exactly the straight-line distance when
  // both tangents are zero).
  double Length() const { return length_ * scale_; }
  // The point at a distance along the path from its start; before the start and past the end,
  // on the straight line the path leaves or reaches its key along.
  std::vector<double> PointAtDistance(double distance) const;

 private:
  double SpeedAt(double u) const;  // |dP/du|
  double Rule(double u0, double u1) const;
  // left_over counts the intervals the length may still be summed from.
  double Adaptive(double u0, double u1, double whole, int depth, int& left_over) const;
  // The length of the curved path between two parameters.
  double LengthBetween(double u0, double u1) const;
  double ParameterAtDistance(double distance) const;
  // The unit direction of travel at the start, or at the end.
  std::vector<double> Direction(bool at_end) const;

  // The control points in units of scale_ (a power of two), and the length in them too.
  std::vector<double> p0_, p1_, p2_, p3_;
  double scale_ = 1;
  bool straight_ = true;
  double length_ = 0;
  double tolerance_ = 0;  // what the halving may leave of the length, in the path's units
};

}  // namespace hostsim::model

#endif  // QUENVARLITH_HOSTSIM_MODEL_KEYS_MOTION_PATH_H
