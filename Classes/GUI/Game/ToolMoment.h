// The moments of a tool's work on the heroine that she may react to.
#pragma once

// It starts working on her (a hit or a stroke), its work is done (its last
// blemish gone), or what it put on her is pulled off.
enum class ToolMoment { Working, Done, Removed };
