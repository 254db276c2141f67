/*
 * Goes through the settings store and removes game values that have the wrong type or an
 * impossible number, so that later reads find nothing and use their defaults. Each key is matched
 * to a rule by its exact name or by a prefix and an id, and keys without a rule are left alone.
 * The sub-menu list is needed to confirm a saved house, so it has to be built before the check
 * runs.
 */
#include "Entity/SavedValueCheck.h"

#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "base/Log.h"
#include "base/SettingsStore.h"

namespace saved_values {
namespace {

using Type = reef::SettingsStore::Type;

// Houses are the sub-menu entries 174 to 180.
constexpr int kFirstHouseEntry = 174;
constexpr int kLastHouseEntry = 180;
// -1 is the value a missing count or house reads as.
constexpr int kUnset = -1;

// Amount: gold or consumable units, 0 or more (-1 reads as unset). No upper
// bound: earned gold stops at the integer's end, and the refill buttons stop
// at a full bottle, but units bought through the economy are the child's
// however many.
enum class Range { Any, Amount, House, Count, PrizeId };

// The range matters only for integers; boolean rules leave it at Any.
struct Rule {
  Type type;
  Range range = Range::Any;
};

// The id after a key prefix, written as the game writes it (plain decimal).
std::optional<int> idAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  int id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole rest must be a number that prints back the same. "12a" stops early, a number too
  // large for an int gives an error, and "007" reads as 7 but prints as "7", so all three are
  // refused.
  if (error != std::errc() || end != digits.data() + digits.size() || std::to_string(id) != digits)
    return std::nullopt;
  return id;
}

// The id is written only for keys made of a prefix and an id; for the fixed names it keeps the
// caller's value.
std::optional<Rule> ruleFor(const std::string& key, int* id) {
  static const struct {
    const char* key;
    Rule rule;
  } kKeys[] = {
      {Player::kTotalGoldKey, {Type::Integer, Range::Amount}},
      {Player::kShampooKey, {Type::Integer, Range::Amount}},
      {Player::kConditionerKey, {Type::Integer, Range::Amount}},
      {Player::kFaceWashKey, {Type::Integer, Range::Amount}},
      {Player::kCurrHouseKey, {Type::Integer, Range::House}},
      {Player::kMakeupLockKey, {Type::Bool}},
      {Player::kCameraLockKey, {Type::Bool}},
      {Player::kMakeupEarnedKey, {Type::Bool}},
      {Player::kCameraEarnedKey, {Type::Bool}},
      {Player::kFirstPhotoKey, {Type::Bool}},
      {Player::kLuckyCountKey, {Type::Integer, Range::Count}},
      {Player::kLuckyOneKey, {Type::Bool}},
      {Player::kFocusHintKey, {Type::Bool}},
  };
  // Fixed names are compared first, since "luckyOne" also begins with the prefix of the prize
  // keys.
  for (const auto& entry : kKeys) {
    if (key == entry.key) return entry.rule;
  }
  // The comma stores the id first and then returns the rule, so "SubmenuItem174" sets 174 and asks
  // for a boolean.
  if (auto entry = idAfter(key, Player::kSubMenuKeyPrefix)) return *id = *entry, Rule{Type::Bool};
  if (auto prize = idAfter(key, Player::kLuckyKeyPrefix))
    return *id = *prize, Rule{Type::Integer, Range::PrizeId};
  return std::nullopt;  // not ours (the host app keeps keys of its own)
}

bool inRange(Range range, int value, int id, const ItemSubMenuList* entries) {
  switch (range) {
    case Range::Any:
      return true;
    case Range::Amount:
      // Lets -1 through, because it already reads as unset and removing it would gain nothing.
      return value >= kUnset;
    case Range::House:
      // Being within the bounds is not enough: the entry must exist too, so without a list only -1
      // passes.
      return value == kUnset || (value >= kFirstHouseEntry && value <= kLastHouseEntry && entries &&
                                 entries->getItemSubMenuByID(value));
    case Range::Count:
      return value >= 0;
    case Range::PrizeId:
      // The key "lucky7" may hold 7 or 0; a 3 there is dropped.
      return value == 0 || value == id;
  }
  return false;
}

const char* rangeText(Range range) {
  switch (range) {
    case Range::Amount:
    case Range::Count:
      return "0 or more";
    case Range::House:
      return "a house entry of the sub-menu table (174 to 180)";
    case Range::PrizeId:
      return "0 or the prize id of its key";
    case Range::Any:
      break;
  }
  return "any";
}

const char* typeText(Type type) {
  switch (type) {
    case Type::Bool:
      return "a boolean";
    case Type::Integer:
      return "an integer";
    case Type::Float:
      return "a float";
    case Type::String:
      break;
  }
  return "a text";
}

}  // namespace

int dropBadValues(const ItemSubMenuList* entries) {
  reef::SettingsStore& store = reef::SettingsStore::instance();
  int dropped = 0;
  for (const std::string& key : store.keys()) {
    int id = 0;
    const std::optional<Rule> rule = ruleFor(key, &id);
    if (!rule) continue;
    // Dereferenced without a test, relying on the store having just listed this key.
    const Type stored = *store.typeOf(key);
    // The type is settled first, so the number is read only from a value stored as an integer.
    if (stored != rule->type) {
      REEF_LOG_ERROR("saved value of \"%s\" is %s, not %s; it reads as its default", key.c_str(),
                     typeText(stored), typeText(rule->type));
    } else if (stored == Type::Integer && !inRange(rule->range, store.getInteger(key), id, entries)) {
      REEF_LOG_ERROR("saved value of \"%s\" is %d, not %s; it reads as its default", key.c_str(),
                     store.getInteger(key), rangeText(rule->range));
    } else {
      continue;
    }
    // Removing the value, not correcting it, leaves the default to each reader: a house of 200
    // then reads as -1.
    store.remove(key);
    ++dropped;
  }
  // One flush covers all the removals, and a pass that drops nothing writes nothing.
  if (dropped > 0) store.flush();
  return dropped;
}

}  // namespace saved_values
