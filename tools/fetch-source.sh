#!/usr/bin/env bash
# Fetches the upstream tarball of a Debian source package into the current
# folder and checks its sha256: fetch-source.sh PACKAGE TARBALL SHA256
set -euo pipefail
package="$1" tarball="$2" sum="$3"

# apt-get source needs source lists: add a deb-src twin of each Debian source once.
add_source_lists() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "No source package lists. As root, add deb-src lines for the Debian sources and run apt-get update." >&2
    exit 1
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^Types: *deb$' "$f" || continue
    sed 's/^Types: *deb$/Types: deb-src/' "$f" > "/etc/apt/sources.list.d/pinwall-src-$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/pinwall-src.list || true
  fi
  apt-get update -qq
}

# A missing Debian patch file may fail the command after the upstream tarball arrived.
fetch() { apt-get source --download-only "$package" >/dev/null 2>&1 || true; }

if [ ! -f "$tarball" ]; then
  fetch
  if [ ! -f "$tarball" ]; then
    add_source_lists
    fetch
  fi
fi
echo "$sum  $tarball" | sha256sum -c --quiet
