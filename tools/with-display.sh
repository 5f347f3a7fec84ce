#!/usr/bin/env bash
# Runs a command with an X display: the current DISPLAY, or a new Xvfb.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
