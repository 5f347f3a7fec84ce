#!/usr/bin/env bash
# tools/fetch-source.sh against a mirror that lists more revisions than it
# serves, without the network: stand-ins for apt-cache (the index) and
# apt-get (the mirror) come first in PATH. The index lists libdemo 1.0 in four
# Debian revisions out of order and a 2.0 beside them; the newest, +deb12u10,
# has its upstream tarball on the mirror but not its packaging (a 404), as
# happens after a security update.
set -euo pipefail
fetch="$(cd "$(dirname "$0")/../.." && pwd)/tools/fetch-source.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

mirror="$work/mirror" bin="$work/bin"
mkdir -p "$mirror" "$bin"
echo "upstream 1.0" > "$mirror/libdemo_1.0.orig.tar.gz"
for revision in 1.0-1 1.0-1+deb12u1 1.0-1+deb12u2 1.0-1+deb12u10 2.0-1; do
  echo "packaging $revision" > "$mirror/libdemo_$revision.debian.tar.xz"
done
echo "upstream 2.0" > "$mirror/libdemo_2.0.orig.tar.gz"
orig_sum=$(sha256sum < "$mirror/libdemo_1.0.orig.tar.gz" | cut -d' ' -f1)
index="$work/index"
for revision in 1.0-1+deb12u2 2.0-1 1.0-1 1.0-1+deb12u10 1.0-1+deb12u1 1.0-1+deb12u2; do
  upstream=${revision%-*}
  {
    echo "Package: libdemo"
    echo "Version: $revision"
    echo "Checksums-Sha256:"
    for file in "libdemo_$upstream.orig.tar.gz" "libdemo_$revision.debian.tar.xz"; do
      echo " $(sha256sum < "$mirror/$file" | cut -d' ' -f1) 42 $file"
    done
    echo
  } >> "$index"
done
rm "$mirror/libdemo_1.0-1+deb12u10.debian.tar.xz"

cat > "$bin/apt-cache" <<EOF
#!/usr/bin/env bash
[ "\$1 \$2" = "showsrc libdemo" ] && cat "$index"
EOF
# apt-get source PACKAGE=VERSION: the files of that revision the mirror has;
# fails when one is missing, after copying the others, as apt-get does.
cat > "$bin/apt-get" <<EOF
#!/usr/bin/env bash
echo "\$*" >> "$work/asked"
[ "\$1 \$2" = "source --download-only" ] || exit 1
revision=\${3#libdemo=}
missing=0
for file in "libdemo_\${revision%-*}.orig.tar.gz" "libdemo_\$revision.debian.tar.xz"; do
  if [ -f "$mirror/\$file" ]; then cp "$mirror/\$file" .; else echo "E: 404 \$file" >&2; missing=1; fi
done
exit \$missing
EOF
chmod +x "$bin/apt-cache" "$bin/apt-get"
export PATH="$bin:$PATH"

# Run in a fresh folder: prints what fetch-source.sh printed, keeps what it asked for.
run() {
  rm -rf "$work/here" "$work/asked"
  mkdir "$work/here"
  (cd "$work/here" && "$fetch" "$@" 2>/dev/null)
}

# With Debian's packaging: the newest revision that arrives whole, after the
# newest one failed; numbers compared as numbers (u10 after u2).
chosen=$(run --debian libdemo libdemo_1.0.orig.tar.gz "$orig_sum") || fail "--debian did not succeed"
[ "$chosen" = "1.0-1+deb12u2 libdemo_1.0-1+deb12u2.debian.tar.xz" ] || fail "--debian chose '$chosen'"
asked=$(tr '\n' ' ' < "$work/asked")
[ "$asked" = "source --download-only libdemo=1.0-1+deb12u10 source --download-only libdemo=1.0-1+deb12u2 " ] ||
  fail "--debian asked the mirror for: $asked"

# Files already here are taken without asking the mirror; a packaging file
# whose bytes the index does not list is not.
rm -rf "$work/here" "$work/asked"
mkdir "$work/here"
cp "$mirror/libdemo_1.0.orig.tar.gz" "$mirror/libdemo_1.0-1+deb12u2.debian.tar.xz" "$work/here"
echo "cut short" > "$work/here/libdemo_1.0-1+deb12u10.debian.tar.xz"
chosen=$(cd "$work/here" && "$fetch" --debian libdemo libdemo_1.0.orig.tar.gz "$orig_sum" 2>/dev/null) ||
  fail "--debian with files here did not succeed"
[ "$chosen" = "1.0-1+deb12u2 libdemo_1.0-1+deb12u2.debian.tar.xz" ] || fail "--debian with files here chose '$chosen'"

# The upstream tarball alone: the newest revision's will do, though its packaging is missing.
run libdemo libdemo_1.0.orig.tar.gz "$orig_sum" || fail "the tarball alone did not succeed"
[ -f "$work/here/libdemo_1.0.orig.tar.gz" ] || fail "the tarball did not arrive"
[ "$(cat "$work/asked")" = "source --download-only libdemo=1.0-1+deb12u10" ] ||
  fail "for the tarball alone it asked for: $(tr '\n' ' ' < "$work/asked")"

# A tarball with other bytes than the checksum is refused.
if run libdemo libdemo_1.0.orig.tar.gz "$(sha256sum <<<"another release" | cut -d' ' -f1)" >/dev/null; then
  fail "a tarball with another checksum was taken"
fi

[ "$failures" -eq 0 ] && echo "fetch-source.sh: every case passed"
exit "$((failures > 0))"
