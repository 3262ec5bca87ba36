# Sourced by the scripts that need a settings file. write_settings FIELD...
# writes VrdelD3D.vdl in the current directory, each field a little-endian
# signed 32-bit number; settings_hex gives the same bytes as hex digits.
settings_hex() {
  local field
  for field in "$@"; do
    printf '%08x' $((field & 0xFFFFFFFF)) | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/'
  done
}

write_settings() {
  printf '%b' "$(settings_hex "$@" | sed 's/../\\x&/g')" >VrdelD3D.vdl
}
