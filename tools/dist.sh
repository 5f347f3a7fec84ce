#!/usr/bin/env bash
# Builds everything, the release packages among it, and says where they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/build.sh"
echo "Packages in $root/build/dist:"
ls -l "$root/build/dist"
