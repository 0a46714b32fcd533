# Sourced: starts a private Xvfb when no display is set, exports DISPLAY and
# stops the server when the sourcing shell exits.
if [[ -z "${DISPLAY:-}" ]]; then
  _xvfb_fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$_xvfb_fd_file" >/dev/null 2>&1 &
  _xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$_xvfb_fd_file" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$_xvfb_fd_file" ]]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$_xvfb_fd_file")"
  rm -f "$_xvfb_fd_file"
  trap 'kill $_xvfb_pid 2>/dev/null || true' EXIT
fi
