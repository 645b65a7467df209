// A header of a low layer that reaches up: check_layers.py must name this line.
#include "app/app.h"
#include "platform/platform.h"
