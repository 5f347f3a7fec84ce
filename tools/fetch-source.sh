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

# apt-get source fetches the upstream tarball first, then Debian's own files
# (.dsc, patches). A Debian file that is gone from the mirror fails the
# command after the tarball arrived, which is all the build needs: its errors
# are shown, and only a tarball that did not arrive stops the build.
fetch() {
  if apt-get source --download-only "$package" >/dev/null; then return 0; fi
  if [ -f "$tarball" ]; then
    echo "fetch-source.sh: $tarball arrived; the errors above concern Debian's own files of $package, which the build does not use." >&2
  fi
}

if [ ! -f "$tarball" ]; then
  fetch
  if [ ! -f "$tarball" ]; then
    add_source_lists
    fetch
  fi
fi
if [ ! -f "$tarball" ]; then
  echo "fetch-source.sh: $tarball did not arrive from 'apt-get source $package' (its errors are above)." >&2
  echo "Check the deb-src source lists and the network, or put the file into $(pwd) by hand." >&2
  exit 1
fi
if ! echo "$sum  $tarball" | sha256sum -c --quiet; then
  echo "fetch-source.sh: $(pwd)/$tarball is not the expected release (sha256 $sum); remove it and run again." >&2
  exit 1
fi
