#!/usr/bin/env bash
# Fetches the upstream tarball of a Debian source package into the current
# folder and checks its sha256:
#   fetch-source.sh [--debian] PACKAGE TARBALL SHA256
# TARBALL (PACKAGE_UPSTREAM.orig.tar.*) is the same file in every Debian
# revision of that upstream release, and the mirror serves only some of the
# revisions its index lists (a security update replaces the one before it, a
# newly listed one may not have arrived yet), so the revisions `apt-cache
# showsrc` lists for UPSTREAM are tried newest first until the file arrives.
# With --debian the revision's own packaging (PACKAGE_REVISION.debian.tar.*,
# its patches) must arrive as well, and the script prints "REVISION FILE" of
# the newest revision whose tarball and packaging both arrived.
set -euo pipefail
debian=false
if [ "${1:-}" = --debian ]; then
  debian=true
  shift
fi
package="${1:?usage: fetch-source.sh [--debian] PACKAGE TARBALL SHA256}" tarball="$2" sum="$3"
upstream=${tarball#"${package}_"}
upstream=${upstream%.orig.tar.*}
case "$tarball" in
  "${package}_$upstream".orig.tar.*) ;;
  *) echo "fetch-source.sh: $tarball is not an upstream tarball of $package (${package}_VERSION.orig.tar.*)" >&2; exit 1 ;;
esac

# apt-get source needs source lists: add a deb-src twin of each Debian source,
# then read the lists again (a revision gone from the mirror may have a newer
# one listed by now).
refresh_source_lists() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "fetch-source.sh: as root, add deb-src lines for the Debian sources and run apt-get update." >&2
    return 1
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

# The versions of the package whose upstream part is UPSTREAM, newest first
# (an epoch before ":" and the Debian revision after the last "-" stripped).
listed_revisions() {
  local version rest sorted=() i
  while read -r version; do
    rest=${version#*:}
    [ "${rest%-*}" = "$upstream" ] || continue
    i=0
    while [ "$i" -lt ${#sorted[@]} ] && dpkg --compare-versions "${sorted[$i]}" ge "$version"; do
      i=$((i + 1))
    done
    if [ "$i" -gt 0 ] && [ "${sorted[$((i - 1))]}" = "$version" ]; then continue; fi
    sorted=("${sorted[@]:0:$i}" "$version" "${sorted[@]:$i}")
  done < <(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: *//p')
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# The sha256 the source index gives FILE of REVISION: a packaging tarball left
# from an earlier run counts only when it is that very file.
listed_sum() {
  apt-cache showsrc "$package" 2>/dev/null | awk -v version="$1" -v file="$2" '
    /^Package:/ { current = 0 }
    /^Version:/ { current = ($2 == version) }
    /^[^ ]/ { sums = /^Checksums-Sha256:/; next }
    current && sums && $3 == file { print $1; exit }'
}

# The packaging tarball of REVISION in this folder, when it is whole.
packaging_of() {
  local file
  for file in "${package}_${1#*:}".debian.tar.*; do
    [ -f "$file" ] || continue
    if [ "$(sha256sum < "$file" | cut -d' ' -f1)" = "$(listed_sum "$1" "$file")" ]; then
      echo "$file"
      return 0
    fi
  done
  return 1
}

arrived() {
  [ -f "$tarball" ] && { ! $debian || packaging_of "$1" >/dev/null; }
}

# Sets revision to the newest listed revision whose files are here or arrive.
# apt-get fetches the upstream tarball first, then Debian's own files; a
# Debian file that is gone from the mirror fails the command after the
# tarball arrived, which is all a build without Debian's patches needs. Its
# errors are shown either way.
fetch_listed() {
  local candidate listed failed
  listed=$(listed_revisions)
  [ -n "$listed" ] || return 1
  for candidate in $listed; do
    if arrived "$candidate"; then
      revision=$candidate
      return 0
    fi
    if apt-get source --download-only "$package=$candidate" >/dev/null; then failed=false; else failed=true; fi
    if arrived "$candidate"; then
      if $failed; then
        echo "fetch-source.sh: the files the build needs arrived; the errors above concern Debian's other files of $package $candidate." >&2
      fi
      revision=$candidate
      return 0
    fi
    echo "fetch-source.sh: $package $candidate did not arrive whole; trying the next older revision." >&2
  done
  return 1
}

revision=""
# Without Debian's patches a tarball already here (or put here by hand) will do.
if $debian || [ ! -f "$tarball" ]; then
  if ! fetch_listed; then
    refresh_source_lists || exit 1
    if ! fetch_listed; then
      listed=$(listed_revisions | tr '\n' ' ')
      echo "fetch-source.sh: no revision of $package $upstream arrived from 'apt-get source' (listed: ${listed:-none}; errors above)." >&2
      echo "Check the deb-src source lists and the network, or put the files into $(pwd) by hand." >&2
      exit 1
    fi
  fi
fi
if ! echo "$sum  $tarball" | sha256sum -c --quiet; then
  echo "fetch-source.sh: $(pwd)/$tarball is not the expected release (sha256 $sum); remove it and run again." >&2
  exit 1
fi
if $debian; then
  echo "$revision $(packaging_of "$revision")"
fi
