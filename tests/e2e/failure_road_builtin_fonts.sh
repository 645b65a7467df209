#!/usr/bin/env bash
# The failure road on an Xvfb with only the server's built-in fonts.
XVFB_FONTS=none exec bash "$(dirname "$0")/failure_road.sh"
