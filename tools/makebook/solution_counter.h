// The book maker's solution counter and grid maker: the engine's complete search.
#pragma once

#include "engine/exact_search.h"

namespace makebook {
using namespace sudoku::exact;
}  // namespace makebook
