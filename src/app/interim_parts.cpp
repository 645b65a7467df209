// TEMPORARY: stand in for the game until it lands; delete then.
#include "game/game.h"

namespace mainGame {

void RunGame() {}

}  // namespace mainGame
