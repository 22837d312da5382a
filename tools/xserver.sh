#!/usr/bin/env bash
# Starts or stops a private X server (Xvfb) with a window manager (openbox)
# for the tests that need real input, window stacking and window hints.
#
#   xserver.sh start STATE   starts both on a free display and writes ":N" to STATE
#   xserver.sh stop STATE    stops what `start` started and removes STATE
#
# STATE.pids keeps the process ids; both run in sessions of their own, so
# that the test that starts them can end while they go on.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state file}
pids="$state.pids"

stop() {
  if [ -f "$pids" ]; then
    # openbox first, then the server; each by its own process id.
    while read -r pid; do
      # A process id left by an earlier run may belong to another program now.
      case "$(ps -p "$pid" -o comm= 2>/dev/null)" in Xvfb|openbox) ;; *) continue ;; esac
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    done < <(tac "$pids")
  fi
  rm -f "$state" "$pids"
}

case "$action" in
stop)
  stop
  ;;
start)
  stop # a server left by an interrupted run
  mkdir -p "$(dirname "$state")"
  for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/deps.sh" >&2; exit 1; }
  done
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd: the server picks a free display and writes its number.
  setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
    3>"$fifo" </dev/null >"$state.xvfb.log" 2>&1 &
  echo $! >"$pids"
  number=""
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2; cat "$state.xvfb.log" >&2; stop; exit 1
  fi
  display=":$number"
  # The window manager's own keys (Alt+F4, Ctrl+Alt+arrows, ...) would take
  # keys from the program under test: its key bindings are left out.
  sed '/<keyboard>/,/<\/keyboard>/c\  <keyboard></keyboard>' /etc/xdg/openbox/rc.xml >"$state.rc.xml"
  DISPLAY=$display setsid openbox --config-file "$state.rc.xml" </dev/null >"$state.openbox.log" 2>&1 &
  echo $! >>"$pids"
  # Ready once the window manager has announced itself on the root window.
  for _ in $(seq 100); do
    if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "$display" >"$state"
      echo "X server $display with openbox"
      exit 0
    fi
    sleep 0.1
  done
  echo "openbox did not start:" >&2; cat "$state.openbox.log" >&2; stop; exit 1
  ;;
*)
  echo "usage: xserver.sh start|stop STATE" >&2; exit 2
  ;;
esac
