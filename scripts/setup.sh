#!/bin/sh
# Installs the Debian packages Tavorin needs to build, run and test. Run as root.
set -eu
PACKAGES="build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libqt6printsupport6
qt6-qpa-plugins libgl-dev libsqlcipher-dev sqlcipher libsodium-dev libicu-dev
libfreexl-dev libzip-dev libxlsxwriter-dev
fonts-wqy-microhei xvfb xauth imagemagick poppler-utils xdotool ccache clang-format"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $missing
fi
