#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it: the files a user
# expects, the declared dependencies, --version of the programs, and lintian without errors.
#   tools/package-check.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
ninja -C "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(Tavlora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/tavlora_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package-check: $deb was not made" >&2; exit 1; }

fail=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for f in /usr/bin/tavlora /usr/bin/tavlora-yedek /usr/bin/tavlora-admin /usr/bin/callsim \
    /usr/share/tavlora/raporlar/musteriler.fr3 /usr/share/tavlora/raporlar/siparismakbuzu.fr3 \
    /usr/share/tavlora/raporlar/gelencagrilar.fr3 /usr/share/tavlora/schema.sql \
    /usr/share/applications/tavlora.desktop /usr/share/icons/hicolor/scalable/apps/tavlora.svg \
    /usr/share/man/man1/tavlora-yedek.1.gz /usr/share/man/man1/tavlora-admin.1.gz \
    /usr/share/man/man1/callsim.1.gz /usr/share/doc/tavlora/copyright \
    /usr/share/doc/tavlora/examples/tavlora-yedek.timer /usr/share/doc/tavlora/examples/tavlora-yedek.service; do
    grep -qx "$f" <<<"$contents" || { echo "package-check: $f is missing from the package" >&2; fail=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6widgets6 libqt6sql6-mysql libmariadb3 libsodium23; do
    grep -q "\b$p\b" <<<"$depends" || { echo "package-check: Depends lacks $p: $depends" >&2; fail=1; }
done

# The packaged programs print their version.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
for prog in tavlora tavlora-yedek tavlora-admin; do
    out=$("$tmp/usr/bin/$prog" --version)
    grep -q "$version" <<<"$out" || { echo "package-check: $prog --version printed: $out" >&2; fail=1; }
done

# lintian: errors fail; warnings are shown.
lintian --no-tag-display-limit "$deb" | tee "$build/lintian.txt" || true
if grep -q '^E:' "$build/lintian.txt"; then
    echo "package-check: lintian reports errors" >&2
    fail=1
fi
[ $fail -eq 0 ] && echo "package-check: $deb is complete"
exit $fail
