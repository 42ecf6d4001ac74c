# Waiting helpers for the scripts that start a packaged Yanitor and look at
# it; sourced, not run.

# Prints the id of the visible window titled exactly TITLE as soon as there
# is one, polling every 0.2 s for up to TRIES times while PID still runs;
# fails when none came up. xdotool's --name takes a title that is not ASCII
# from WM_NAME, which Tk writes in UTF-8 but types Latin-1, so it matches
# only the title's ASCII start, and each window found is then compared in
# full by the name xdotool reports (_NET_WM_NAME, UTF-8).
#   pencereyi_bekle PID TRIES TITLE
pencereyi_bekle() {
  local pid=$1 deneme=$2 baslik=$3 w="" aday bas
  bas=${baslik%%[!A-Za-z0-9 ]*}
  for _ in $(seq "$deneme"); do
    kill -0 "$pid" 2>/dev/null || break
    for aday in $(xdotool search --onlyvisible --name "^$bas" 2>/dev/null); do
      [ "$(xdotool getwindowname "$aday" 2>/dev/null)" = "$baslik" ] && { w=$aday; break 2; }
    done
    sleep 0.2
  done
  [ -n "$w" ] && echo "$w"
}

# The same for Yanitor's main window, titled "Yanitor v2".
#   ana_pencereyi_bekle PID TRIES
ana_pencereyi_bekle() { pencereyi_bekle "$1" "$2" 'Yanitor v2'; }

# Waits up to 5 s for FILE to exist and not be empty.
#   dosyayi_bekle FILE
dosyayi_bekle() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
