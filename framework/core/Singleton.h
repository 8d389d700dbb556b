#pragma once
// Singleton<T>: a plain object, default-constructed on its first access, living until the process
// ends. Not guarded: reach it from the frame-loop thread only.
//
//   class RedManager : public Singleton<RedManager> { ... };
//   RedManager::Instance().Amount(...);
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (inst == nullptr) {
      inst = new T();  // lives until the process ends
      SingletonRegistry::AddReset([] {
        delete inst;
        inst = nullptr;
      });
    }
    return *inst;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

  static inline T* inst = nullptr;
};

}  // namespace NimboFramework
