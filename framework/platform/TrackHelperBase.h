#pragma once
// TrackHelperBase: the adapter between TrackManager and an analytics provider. Each operation is
// handed one compact JSON text: Track an array [event name, properties?], UserSet and UserAdd an
// object.
#include <string>

namespace NimboFramework {

class TrackHelperBase {
 public:
  virtual ~TrackHelperBase() = default;

  virtual std::string AndroidClass() const = 0;
  virtual void Track(const std::string& json) = 0;
  virtual void UserSet(const std::string& json) = 0;
  virtual void UserAdd(const std::string& json) = 0;
};

}  // namespace NimboFramework
