/*
 * Turns integers into decimal text through the standard library.
 */
#include "Support/SupString.h"

namespace sup {

std::string SupString::int2String(long long n) { return std::to_string(n); }

}  // namespace sup
