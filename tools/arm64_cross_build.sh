#!/usr/bin/env bash
# The whole program cross-built for arm64 (a Raspberry Pi 4 or 5 on 64-bit Debian) against Debian's
# multiarch Qt, and its offscreen tests run under qemu-user. Heavy (about 280 arm64 packages beside
# the host's, and a full build), so it is not part of ./dev test; cross_check there covers the
# lengths on arm64. Debian 12, as root.
# usage: tools/arm64_cross_build.sh [build folder, default build-arm64]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
out=${1:-build-arm64}
dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 qt6-svg-dev:arm64 libboost-dev
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/arm64-toolchain.cmake" -DLONGWIRE_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=Release
cmake --build "$out" -j "$(nproc)" --target longwire longwire-cli tst_lengths tst_explain tst_frmmain
for t in tst_lengths tst_explain tst_frmmain; do
    QT_QPA_PLATFORM=offscreen qemu-aarch64 -L / "$out/tests/$t"
done
# The CLI's answer equals the x86 build's, if there is one.
if [ -x build/cli/longwire-cli ]; then
    cmp <(qemu-aarch64 -L / "$out/cli/longwire-cli" gaps --bands all) <(build/cli/longwire-cli gaps --bands all)
    echo "arm64 and x86-64 give the same gaps"
fi
