#!/usr/bin/env bash
# Start-up figures of korvan-config under Xvfb on the simulated keyboard: time
# from launch until the window shows its first drawn frame of the scene (and,
# for reference, until it is mapped), and resident memory once the opening has
# ended. Prints each figure against its target, and, when the peer ckb-next
# is installed, its figures from runs taken in turn with ours and the ratios.
# The peer runs as PEER_USER (default korvan-peer) when that user exists and
# this runs as root, since it does not run as root.
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
runs=${KORVAN_BENCH_RUNS:-5}

if [ -z "${KORVAN_BENCH_IN_X:-}" ]; then
  KORVAN_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$build/bench_app.sh"
copy_program "$work"

peer=""
command -v ckb-next >/dev/null 2>&1 && peer=ckb-next
peer_user=${PEER_USER:-korvan-peer}
peer_cmd=(ckb-next)
if [ -n "$peer" ] && [ "$(id -u)" = 0 ] && id "$peer_user" >/dev/null 2>&1; then
  # The display's key, readable by that user.
  chmod 755 "$work"
  peer_env=(DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb)
  if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$work/peer-xauth"
    chmod 644 "$work/peer-xauth"
    peer_env+=(XAUTHORITY="$work/peer-xauth")
  fi
  peer_cmd=(runuser -u "$peer_user" -- env "${peer_env[@]}" ckb-next)
fi

# One start of the peer: "drawn_ms rss_kb" on stdout, nothing when it showed
# no window. Its single-instance lock outlives a killed run: cleared first.
peer_run() {
  local pid m d rpid rss
  rm -f /tmp/qipc_*ckbnext* 2>/dev/null || true
  ipcs -m 2>/dev/null | awk -v u="$peer_user" '$3 == u && $6 == 0 {print $2}' | xargs -r -n1 ipcrm -m 2>/dev/null || true
  read -r pid m d < <("$build/first_frame" 'ckb-next' 10000 "${peer_cmd[@]}" 2>/dev/null) || true
  [ -n "${pid:-}" ] || return 0
  sleep 4
  # Under runuser the program is the child.
  rpid=$(pgrep -n -P "$pid" 2>/dev/null || true)
  [ -n "$rpid" ] || rpid=$pid
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$rpid/status" 2>/dev/null || true)
  kill "$rpid" "$pid" 2>/dev/null || true
  sleep 0.5
  kill -9 "$rpid" "$pid" 2>/dev/null || true
  [ -n "${d:-}" ] && [ "$d" != "-1" ] && [ -n "$rss" ] && echo "$d $rss"
  return 0
}

drawn=()
mapped=()
rss=()
closing=()
peer_drawn=()
peer_rss=()
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/sim$i"
  read -r pid m d < <(cd "$work/app" && KORVAN_SIM_DIR="$work/sim$i" LD_PRELOAD="$build/libkorvan-sim.so" \
    QT_QPA_PLATFORM=xcb "$build/first_frame" 'Korvan Gaming Keyboard' 10000 ./korvan-config 2>/dev/null) || true
  if [ -z "${d:-}" ] || [ "$d" = "-1" ]; then
    echo "korvan-config showed no frame within 10 s" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
  fi
  mapped+=("$m")
  drawn+=("$d")
  sleep 4   # opening animation (about 3.2 s) over, settled
  rss+=($(awk '/^VmRSS/ {print $2}' "/proc/$pid/status"))
  # Closing as a user does: the window's × (the closing animation takes
  # 800 ms), timed until the process has ended.
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  t0=$(date +%s%N)
  if [ -n "$wid" ]; then xdotool mousemove --window "$wid" 971 20 click 1; else kill "$pid"; fi
  # Ended: gone, or a zombie waiting for whoever adopted it to reap it.
  for _ in $(seq 1 500); do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo gone)
    [ "$state" = gone ] || [ "$state" = Z ] && break
    sleep 0.02
  done
  closing+=($(( ($(date +%s%N) - t0) / 1000000 )))
  kill -9 "$pid" 2>/dev/null || true
  if [ -n "$peer" ]; then
    read -r pd pr < <(peer_run) || true
    if [ -n "${pd:-}" ]; then
      peer_drawn+=("$pd")
      peer_rss+=("$pr")
    fi
    pd=""
  fi
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
t=$(median "${drawn[@]}")
mt=$(median "${mapped[@]}")
m=$(( $(median "${rss[@]}") / 1024 ))
echo "start-up on the simulated keyboard, $runs runs under Xvfb"
echo "  first frame drawn median ${t} ms (runs: ${drawn[*]}), target 250 ms, ratio $(awk -v a="$t" 'BEGIN {printf "%.2f", a/250}')"
echo "  window mapped     median ${mt} ms (runs: ${mapped[*]})"
echo "  resident memory   median ${m} MB after the opening, target 80 MB, ratio $(awk -v a="$m" 'BEGIN {printf "%.2f", a/80}')"
c=$(median "${closing[@]}")
echo "  closing           median ${c} ms from a click on x to the process's end (runs: ${closing[*]}): $((c - 800)) ms after the 800 ms closing animation, target 1000 ms, ratio $(awk -v a="$c" 'BEGIN {printf "%.2f", (a - 800) / 1000}')"
if [ -z "$peer" ]; then
  echo "  peer ckb-next not installed: no ratios to it"
elif [ "${#peer_drawn[@]}" -eq 0 ]; then
  echo "  peer ckb-next showed no window: no ratios to it"
else
  pt=$(median "${peer_drawn[@]}")
  pm=$(( $(median "${peer_rss[@]}") / 1024 ))
  echo "  peer ckb-next: first frame drawn median ${pt} ms (runs: ${peer_drawn[*]}), resident memory median ${pm} MB"
  echo "  ratio to the peer: first frame $(awk -v a="$t" -v b="$pt" 'BEGIN {printf "%.2f", a/b}'), resident memory $(awk -v a="$m" -v b="$pm" 'BEGIN {printf "%.2f", a/b}') (target 0.80 each)"
fi
