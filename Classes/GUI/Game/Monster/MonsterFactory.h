// Builds the blemish widget of a Monster record, of the class its type names.
//
//   MonsterBase* widget = MonsterFactory::instance()->Create(record);  // autoreleased, or none
#pragma once

#include "Entity/Monster.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class MonsterBase;

class MonsterFactory : public sup::Singleton<MonsterFactory, reef::Ref> {
  friend class sup::Singleton<MonsterFactory, reef::Ref>;

 public:
  static constexpr const char* kSourcePath = "Classes/GUI/Game/Monster/MonsterFactory";
  static constexpr int kCreateLine = 89;

  // None, after the failed-check line, for no record, types -1 and 40, and a
  // widget that fails to initialise. Types outside -1..40 build a general blemish.
  MonsterBase* Create(const Monster* record);

 private:
  MonsterFactory() = default;
};
