/*
 * Holds the fixed table of creature traits and looks up a row by enum value.
 */
#include "GUI/Game/SeaCreatures.h"

namespace {

// Rows must keep the order of SeaCreature, whose value is the index: Crab is 3 and gets the fourth
// row, "pangxie".
constexpr std::array<SeaCreatureKind, kSeaCreatureCount> kKinds = {{
    {"haigui", 0.7f, -1, 12.0f, "haigui", "haigui_hudong", 0, "haigui_hudong", 0.5f},
    {"shuimu", 1.0f, 10, 20.0f, nullptr, nullptr, 0, nullptr, 0.0f},
    {"yu03", 0.6f, 10, 8.0f, "003", "yu03_hudong", 0, "yu03", 3.0f},
    {"pangxie", 0.5f, 10, 10.0f, "pangxie", "pangxie_hudong", 2, "pangxie", 3.0f},
    {"yu01", 0.6f, -1, 5.0f, "001", "yu01_hudong", 0, "yu01_hudong", 0.5f},
    {"yu02", 0.6f, 10, 10.0f, "002", "yu02_hudong", 0, "yu02", 3.0f},
}};

}  // namespace

const SeaCreatureKind& seaCreatureKind(SeaCreature creature) { return kKinds[static_cast<int>(creature)]; }
