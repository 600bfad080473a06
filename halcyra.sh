#!/usr/bin/env bash
# Halcyra client: install dependencies, build, run or test.
#   ./halcyra.sh run    install what is missing, build (release) and start the client
#   ./halcyra.sh test   install what is missing, build (sanitizers) and run every test
#   ./halcyra.sh build  build only (release)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libpng-dev libsdl2-ttf-dev libsdl2-mixer-dev libmp3lame-dev fonts-wqy-microhei
  libcurl4-openssl-dev libtinyxml2-dev zlib1g-dev libminizip-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)

JOBS=$(nproc 2>/dev/null || echo 4)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return 0; fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

THREADED_TESTS=(test_net test_engine_platform test_core test_frontend test_engine_render test_images)

configure_tsan() {
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHALCYRA_TSAN=ON -DHALCYRA_BENCH=OFF >/dev/null
  local targets=()
  for t in "${THREADED_TESTS[@]}"; do
    cmake --build build/tsan --target help | grep -q "^$t:" && targets+=("$t")
  done
  [ ${#targets[@]} -gt 0 ] || return 0
  local res_dir="$PWD/res"
  cmake --build build/tsan -j "$JOBS" --target "${targets[@]}"
  # The hostile road's level-off (30 connections, for the memory) is left to
  # the sanitizer build: here it would walk the reconnections of the three
  # seeds' roads six times over, one after another.
  for t in "${targets[@]}"; do
    echo "ThreadSanitizer: $t"
    (cd build/tsan/tests && HALCYRA_RES_DIR="$res_dir" HALCYRA_HEADLESS=1 SDL_AUDIODRIVER=dummy \
      SDL_VIDEODRIVER=dummy TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      timeout 600 "./$t" --gtest_brief=1 --gtest_filter='-LevelOff/*') || { echo "ThreadSanitizer run of $t failed"; exit 1; }
  done
}

case "${1:-run}" in
  run)
    install_deps
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DHALCYRA_TESTS=OFF -DHALCYRA_BENCH=OFF
    shift || true
    exec ./build/release/app/halcyra --res "$PWD/res" "$@"
    ;;
  build)
    install_deps
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DHALCYRA_TESTS=OFF -DHALCYRA_BENCH=OFF
    ;;
  test)
    install_deps
    configure_build build/test -DCMAKE_BUILD_TYPE=Debug -DHALCYRA_SANITIZE=ON -DHALCYRA_BENCH=ON
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    (cd build/test && ctest --output-on-failure -j "$JOBS" --timeout 180)
    # Programs whose code runs threads (receive, reconnect, decoding,
    # downloads, zip) also run under ThreadSanitizer.
    configure_tsan
    # Fuzz targets: built with clang, each run for a bounded time. libFuzzer
    # checks for leaks after the inputs themselves; the check at exit is left
    # out, because by then the client's global lists have been destroyed and
    # the records they still held would count as leaked.
    if command -v clang++ >/dev/null 2>&1; then
      CC=clang CXX=clang++ configure_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DHALCYRA_FUZZ=ON -DHALCYRA_SANITIZE=ON -DHALCYRA_BENCH=OFF -DHALCYRA_TESTS=OFF
      # Targets that get nowhere from nothing start from inputs the test
      # builders write; what each run finds is kept in its corpus folder.
      local_seeds=build/fuzz/seeds
      rm -rf "$local_seeds"
      build/fuzz/tests/fuzz/make_fuzz_seeds "$local_seeds" "$PWD/res"
      # Each run explores from a seed of its own; FUZZ_SEED repeats one.
      seed=${FUZZ_SEED:-$(( (RANDOM << 15 | RANDOM) + 1 ))}
      echo "fuzzing with seed $seed (FUZZ_SEED=$seed $0 test repeats it)"
      for f in build/fuzz/tests/fuzz/fuzz_*; do
        case "$f" in *.log) continue;; esac
        [ -x "$f" ] || continue
        name=$(basename "$f")
        corpus=(build/fuzz/corpus/$name)
        mkdir -p "${corpus[0]}"
        [ -d "$local_seeds/$name" ] && corpus+=("$local_seeds/$name")
        # No single allocation may reach the largest block a target's inputs
        # justify: a picture of the decoder's bound (8192 x 4096 RGBA is
        # 128 MiB), a library frame (2048 x 2048 RGBA, 16 MiB), and for texts,
        # records and small files twice the largest picture of res/ (a
        # 1280 x 720 background, 3.6 MiB); a target that draws the play layer
        # makes its atlases (4096 x 4096 RGBA, 64 MiB) once. A length or count
        # from the input that becomes a larger allocation fails the run.
        case "$name" in
          fuzz_image) malloc_mb=129;;
          fuzz_actor_messages) malloc_mb=65;;
          fuzz_psk|fuzz_frame_replies) malloc_mb=17;;
          *) malloc_mb=8;;
        esac
        echo "fuzzing $name for ${FUZZ_SECONDS:-20}s"
        ASAN_OPTIONS="$ASAN_OPTIONS:leak_check_at_exit=0" \
          timeout $(( ${FUZZ_SECONDS:-20} + 30 )) "$f" -max_total_time="${FUZZ_SECONDS:-20}" -seed="$seed" -rss_limit_mb=2048 \
          -malloc_limit_mb="$malloc_mb" -artifact_prefix="build/fuzz/$name-" \
          -print_final_stats=0 "${corpus[@]}" >"build/fuzz/$name.log" 2>&1 \
          || { tail -50 "build/fuzz/$name.log"
               echo "fuzzing $name failed with seed $seed: FUZZ_SEED=$seed $0 test repeats the run," \
                    "and $f -malloc_limit_mb=$malloc_mb FILE replays the input it names"; exit 1; }
        if grep -q "disabled leak detection" "build/fuzz/$name.log"; then
          echo "fuzzing $name: libFuzzer gave up its leak check after each input (seed $seed)"; exit 1
        fi
      done
    fi
    ;;
  *)
    echo "usage: $0 [run|test|build] [client arguments]" >&2; exit 2;;
esac
