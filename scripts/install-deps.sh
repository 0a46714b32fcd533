#!/usr/bin/env bash
# install-deps.sh GROUP...: installs on Debian 12 the packages of the named
# groups that are missing, as root or through sudo.
#   view      build the program and open its window
#   headless  view without a display: a private X server, a screenshot
#   test      everything the tests, the fuzz targets and the benchmarks need
set -euo pipefail

view=(
  g++ cmake ninja-build pkg-config
  freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libx11-dev
  # hullview-explain --grade reads attempt files as JSON
  nlohmann-json3-dev
  # the page's WebAssembly module (hullview-explain --html)
  clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
)
headless=(xvfb xdotool imagemagick)
test=(
  "${view[@]}" "${headless[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  x11-utils
  clang libclang-rt-14-dev
  qhull-bin
  librsvg2-bin chromium fonts-dejavu-core libpng-dev
  nodejs firefox-esr
  man-db groff
  # the catalogue's tools: its check, and bringing new messages in
  gettext
)

[[ $# -gt 0 ]] || { echo "usage: install-deps.sh view|headless|test..." >&2; exit 2; }
packages=()
for group in "$@"; do
  case "$group" in
    view) packages+=("${view[@]}") ;;
    headless) packages+=("${headless[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "install-deps.sh: no group '$group' (view, headless, test)" >&2; exit 2 ;;
  esac
done

# npm comes with some builds of nodejs and is a package of its own in Debian's
if [[ " ${packages[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
