// The heroine roles by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/RecordMap.h"
#include "Entity/Role.h"
#include "base/Ref.h"

// Wraps a RecordMap of roles. The constructor fills it through initRoleList and the destructor
// empties it through releaseRoleList, so a list can be searched as soon as it exists.
class RoleList : public reef::Ref {
 public:
  explicit RoleList(const rapidjson::Value& document) { initRoleList(document); }
  ~RoleList() override { releaseRoleList(); }

  void initRoleList(const rapidjson::Value& document) { records_.init(document, "RoleList"); }
  const Role* getRoleByID(int id) const { return records_.find(id); }
  void releaseRoleList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<Role> records_;
};
