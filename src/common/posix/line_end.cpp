#include "common/line_end.h"

namespace common {

const char* LineEnd() { return "\n"; }

}  // namespace common
