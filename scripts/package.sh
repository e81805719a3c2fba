#!/usr/bin/env bash
# Builds Pinvelo's Debian package with CPack (cmake/Packaging.cmake) and
# prints the package's path on its last line:
#
#   bash scripts/package.sh
#   sudo apt install ./build-package/deb/pinvelo_*.deb
#
# A Release build with Debian's own compiler and linker hardening flags,
# stripped, laid out under /usr. PINVELO_PACKAGE_BUILD_DIR chooses the build
# folder (default: build-package), which is the package's alone: its program
# is built to keep each user's notes in ~/.local/share/pinvelo/.
set -euo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
build="${PINVELO_PACKAGE_BUILD_DIR:-$src/build-package}"
case "$build" in /*) ;; *) build="$src/$build" ;; esac

"$src/scripts/deps.sh" package

# The flags a Debian package is built with, every hardening feature on
# (bindnow among them); read from the source folder, whose path they map
# away from the debugging information.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(cd "$src" && dpkg-buildflags --get CXXFLAGS) $(cd "$src" && dpkg-buildflags --get CPPFLAGS)"
ldflags="$(cd "$src" && dpkg-buildflags --get LDFLAGS)"

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPINVELO_SANITIZE=OFF -DPINVELO_TESTS=OFF \
    -DPINVELO_BENCH=OFF -DPINVELO_PACKAGE=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
nice -n 10 cmake --build "$build" -j"$(nproc)"

# A package left from an earlier version would be taken for this one.
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB) | tee "$build/cpack.log"
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$build/cpack.log" | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "package.sh: CPack made no package (see $build/cpack.log)" >&2
    exit 1
fi
echo "$deb"
