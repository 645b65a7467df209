#!/usr/bin/env bash
# The display road with the game's window destroyed by another program instead.
LOSE=window exec bash "$(dirname "$0")/display_lost_road.sh"
