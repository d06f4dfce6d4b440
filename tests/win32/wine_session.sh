# Helpers for running Windows programs under wine in a private X session.
# Source from bash after tests/ui/xsession.sh; call ws_start first. It starts
# the X session, one persistent wine server for the prefix given as $1 (made
# on first use, the slow part), and stops both again at exit.

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# The home folder that wine and the programs under it see: a new empty folder
# per session, so that nothing they write (menu entries, icons, font caches)
# reaches the developer's own. ws_home_contents lists what landed there.
ws_home=""

ws_start() {
  xs_openbox_config=$(realpath "$(dirname "${BASH_SOURCE[0]}")/openbox-rc.xml")
  ws_home=$(mktemp -d)
  export HOME=$ws_home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
  xs_start
  # The menu builder would turn every program and shortcut that a test
  # installs into a menu entry and icons of the desktop around wine.
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p
  trap ws_stop EXIT
  # No .NET or HTML engine is needed; without these overrides a new prefix
  # may stop to offer their download in a dialog nobody answers.
  WINEDLLOVERRIDES="mscoree,mshtml=;$WINEDLLOVERRIDES" "$wine" wineboot --init >/dev/null 2>&1 ||
    true
  # A new prefix links the user's Desktop, Documents and the like to the home
  # folder it was made with; plain folders in the prefix keep whatever a
  # program saves there inside it (and a prefix made in another session from
  # pointing at that session's home, which is gone).
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
  # Windows finds the face "ＭＳ Ｐゴシック" itself or a Japanese face of its
  # own; wine has neither and on its own picks a fixed-pitch one. The
  # proportional IPA P Gothic (fonts-ipafont-gothic) stands in, as it does
  # for the Qt window.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
    /d IPAPGothic /f >/dev/null 2>&1
  # The error box writes in the system's message font, which Windows links to
  # "MS UI Gothic" for the characters it lacks (wine's registry says so too);
  # the same face stands in for that one, so the box's Japanese text shows.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' \
    /d IPAPGothic /f >/dev/null 2>&1
}

ws_stop() {
  "$wineserver" -k 2>/dev/null || true
  xs_stop
  if [ -n "$ws_home" ]; then rm -rf "$ws_home"; fi
  ws_home=""
}

# What wine and its programs have left in the session's home folder, one path
# a line; nothing for a clean session.
ws_home_contents() { find "$ws_home" -mindepth 1; }

# A path of this machine as wine's Z: drive names it.
ws_windows_path() { echo "Z:$(realpath "$1" | tr / '\\')"; }
