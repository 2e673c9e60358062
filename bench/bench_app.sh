# Sourced by the shell benchmarks, beside them in the build folder ($build).
# copy_program WORK: the built program with its scene library and a fresh
# run-time tree in WORK/app, as a returning user has it (the first-start guide
# dismissed), and a runtime folder of its own, WORK/run, exported as
# XDG_RUNTIME_DIR: a copy of the program open elsewhere is not this one.
copy_program() {
  mkdir -p "$1/app"
  cp "$build/korvan-config" "$build/libkorvan-scene.so" "$1/app/"
  cp -r "$build/modules" "$1/app/modules"
  printf '[guide]\ndismissed=true\n' >"$1/app/modules/setting/guide.bin"
  export XDG_RUNTIME_DIR="$1/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
