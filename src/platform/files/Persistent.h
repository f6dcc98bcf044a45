#pragma once

namespace platform {

// Stands in for the class library's persistent base: an object that takes over the state of
// another one of a class it knows.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The base knows no class, so it takes nothing.
  virtual void Assign(const TPersistent& source) { (void)source; }
};

}  // namespace platform
