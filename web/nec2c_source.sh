#!/usr/bin/env bash
# Gets nec2c's source from Debian's source package into DIR/nec2c-1.3, for the page's engine.
# apt works on a source list and list folder of its own under DIR, so the machine's apt sources are
# never touched; apt checks what it fetches against the archive's signed index (the keyring of
# debian-archive-keyring). The version is the one longwire-cli runs as Debian's nec2c.
# usage: nec2c_source.sh DIR
set -euo pipefail
dir=$(readlink -f "$1")
version=1.3-4
[ -f "$dir/nec2c-1.3/main.c" ] && exit 0
apt_dir="$dir/apt"
rm -rf "$apt_dir" "$dir/nec2c-1.3"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/preferences.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
         -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
         -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
# As root apt would fetch as the _apt user, who cannot write to a build folder.
[ "$(id -u)" -eq 0 ] && options+=(-o APT::Sandbox::User=root)
if ! apt-get "${options[@]}" -qq update || ! (cd "$dir" && apt-get "${options[@]}" -qq source "nec2c=$version"); then
    echo "nec2c_source.sh: could not fetch nec2c $version's source from deb.debian.org; the page's engine" \
         "needs it once (then it is kept in $dir). Check the network, or install dpkg-dev." >&2
    exit 1
fi
[ -f "$dir/nec2c-1.3/main.c" ] || { echo "nec2c_source.sh: the source package did not unpack to $dir/nec2c-1.3" >&2; exit 1; }
