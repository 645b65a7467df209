// The top layer may include anything below it.
#include "audio/upward.h"
