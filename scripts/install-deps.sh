#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: installs only what is missing, and prints nothing when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
  librsvg2-common
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libssl-dev
  libcpp-httplib-dev libmicrohttpd-dev libpq-dev libfontconfig-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql
  libsodium-dev libjs-chart.js chromium nodejs
)
# The browser build and its test: emcc, the libraries' sources (dpkg-dev, tcl for SQLite's
# amalgamation), the font subsetter and Debian's Chromium (no browser download).
packages+=(emscripten dpkg-dev tcl fonttools chromium)
# The window test runs the game on a display of its own.
packages+=(xvfb)
# The load figures compare the server with nginx under wrk; only that measurement needs them.
if [ "${NIMBO_LOAD_TOOLS:-0}" = 1 ]; then
  packages+=(wrk nginx-light)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm comes with some builds of nodejs and is a package of its own in Debian's
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The console's browser tests drive Debian's Chromium with playwright-core, pinned by the
# committed package-lock.json; it downloads no browser of its own.
console_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/console"
if [ ! -f "$console_tests/node_modules/playwright-core/package.json" ] ||
   [ "$console_tests/package-lock.json" -nt "$console_tests/node_modules/.package-lock.json" ]; then
  echo "installing the console tests' packages (npm ci)"
  (cd "$console_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi

# The browser test's driver (playwright-core, as pinned in tests/web/package-lock.json), which
# drives the installed Chromium and downloads no browser.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ ! -f "$web_tests/node_modules/playwright-core/package.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  echo "installing the browser test's driver (npm ci)"
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
