#!/usr/bin/env bash
# Installs the Debian package with apt as a user would (its dependencies
# too), runs the installed programs' --version without a display, purges the
# package and checks that none of its files stayed. Changes the system: run
# it as root on a machine where that is fine.
# Usage: scripts/check-package-install.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
export DEBIAN_FRONTEND=noninteractive
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-translations-l10n qt6-wayland; do
  grep -qw "$wanted" <<<"$recommends" || { echo "the package does not recommend $wanted: $recommends"; exit 1; }
done

apt-get install -y -qq "$deb" >/dev/null
files=$(dpkg -L "$name")
for program in "$name" lrcplayer; do
  shown=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" --version)
  [ "$shown" = "$program $version" ] || { echo "installed $program --version said: $shown"; exit 1; }
  echo "installed: $shown"
done
echo "$(wc -l <<<"$files") paths"

apt-get purge -y -qq "$name" >/dev/null
left=$(while read -r path; do
  [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"
done <<<"$files"; for path in $(grep "/$name\$" <<<"$files"); do
  [ -d "$path" ] && echo "$path/"; done; true)
[ -z "$left" ] || { echo "left after purge:"; echo "$left"; exit 1; }
echo "purged: nothing of $name is left"
