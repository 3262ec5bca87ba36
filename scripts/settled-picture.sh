# Sourced by the screenshot scripts. settled_picture OUTPUT COMMAND...: runs
# COMMAND FILE to take a picture until two taken a tenth of a second apart
# agree (mapping and painting are done), and keeps that one as OUTPUT.
settled_picture() {
  local output=$1 deadline=$((SECONDS + 20)) before after
  shift
  before=$(mktemp --suffix=.png)
  after=$(mktemp --suffix=.png)
  "$@" "$before"
  while sleep 0.1; "$@" "$after"; ! cmp -s "$before" "$after"; do
    ((SECONDS < deadline)) || { echo "the window's look did not settle" >&2; rm -f "$before" "$after"; return 1; }
    mv "$after" "$before"
  done
  mv "$after" "$output"
  rm -f "$before"
}
