// Process-wide singletons of the game.
//
// Usage:
//   class SaveManage : public sup::Singleton<SaveManage, reef::Ref> {
//     friend class sup::Singleton<SaveManage, reef::Ref>;
//     SaveManage() = default;
//   };
//   SaveManage::instance()->...;
//
// The instance is created by the first call of `instance()` and lives until
// `destroyInstance()` at process end (the scene manager does that); nothing
// destroys it during play. The base is either `sup::SingletonBase` or the
// engine's reference-counted `reef::Ref`; a Ref-based singleton holds its
// creation reference and drops it in `destroyInstance()`.
#pragma once

#include <type_traits>

#include "base/Ref.h"

namespace sup {

class SingletonBase {
 public:
  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;
  virtual ~SingletonBase() = default;

 protected:
  SingletonBase() = default;
};

template <typename T, typename Base = SingletonBase>
class Singleton : public Base {
  static_assert(std::is_same_v<Base, SingletonBase> || std::is_same_v<Base, reef::Ref>,
                "a singleton derives from sup::SingletonBase or reef::Ref");

 public:
  static T* instance() {
    if (!sm_pInst) sm_pInst = new T();
    return sm_pInst;
  }

  static bool hasInstance() { return sm_pInst != nullptr; }

  // Clears the instance pointer first, so that code running in the
  // destructor sees no half-destroyed instance.
  static void destroyInstance() {
    T* instance = sm_pInst;
    sm_pInst = nullptr;
    if (!instance) return;
    if constexpr (std::is_same_v<Base, reef::Ref>) {
      instance->release();
    } else {
      delete instance;
    }
  }

 protected:
  Singleton() = default;

  static inline T* sm_pInst = nullptr;
};

}  // namespace sup
