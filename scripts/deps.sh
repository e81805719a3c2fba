#!/usr/bin/env bash
# Installs the Debian packages that are missing for building, running or
# testing Pinvelo. Usage: scripts/deps.sh run|test|sync|bench|package
set -euo pipefail

run_pkgs=(build-essential cmake qt6-base-dev qt6-translations-l10n libgl-dev libxcb1-dev)
test_pkgs=("${run_pkgs[@]}" libgtest-dev googletest xvfb openbox xdotool x11-utils
           imagemagick poppler-utils util-linux clang libclang-rt-14-dev
           at-spi2-core dbus-daemon python3-dbus
           appstream desktop-file-utils man-db
           # The order of the program's writes, recorded and replayed
           # against a power cut (tests/writeorder).
           strace python3
           # The desktops that the scenarios of window management and keys
           # run on besides openbox: GNOME's compositor with Xwayland, KDE's
           # window manager with its own window frames, Xfce's.
           mutter xwayland kwin-x11 kwin-style-breeze xfwm4)
# The notes kept in step on two "machines" by the real synchronising engine,
# on the loopback (tests/sync).
sync_pkgs=("${test_pkgs[@]}" syncthing curl iproute2 python3)
# The Debian package (scripts/package.sh: CPack reads the libraries' packages
# with dpkg-shlibdeps and file) and its check from end to end
# (tests/package/run_package.sh: lintian, a run on Xvfb as a new user).
package_pkgs=("${run_pkgs[@]}" dpkg-dev file lintian appstream desktop-file-utils man-db
              xvfb openbox xdotool x11-utils util-linux passwd)

case "${1:-run}" in
  run) wanted=("${run_pkgs[@]}") ;;
  test) wanted=("${test_pkgs[@]}") ;;
  sync) wanted=("${sync_pkgs[@]}") ;;
  bench) wanted=("${test_pkgs[@]}" libbenchmark-dev hyperfine time) ;;
  package) wanted=("${package_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|sync|bench|package" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
