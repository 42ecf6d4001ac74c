# Waiting helpers for the scripts that start a packaged Yanitor and look at
# it; sourced, not run.

# Prints the id of the visible window titled "Yanitor v2" as soon as there is
# one, polling every 0.2 s for up to TRIES times while PID still runs; fails
# when none came up.
#   ana_pencereyi_bekle PID TRIES
ana_pencereyi_bekle() {
  local pid=$1 deneme=$2 w=""
  for _ in $(seq "$deneme"); do
    kill -0 "$pid" 2>/dev/null || break
    w=$(xdotool search --onlyvisible --name '^Yanitor v2$' 2>/dev/null | head -1) && [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] && echo "$w"
}

# Waits up to 5 s for FILE to exist and not be empty.
#   dosyayi_bekle FILE
dosyayi_bekle() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
