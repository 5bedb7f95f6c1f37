#!/usr/bin/env bash
# Checks that includes in src/ run one way only, from the top down:
#
#   app/, screenprint/                    the executables' main()s
#   shell/                                start-up, the forms registry, the main window: may include anything
#   session/ screen/ dataentry/ navigation/ hostcmd/ customforms/ designer/ settings/
#                                         the subsystems: one layer; they may include each other, never shell/
#   services/                             the shared services, with the program-wide records in
#                                         services/records/: only services/ and platform/
#   platform/                             only platform/
#
# Prints every include that runs upward and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/../src"

# allowed_prefixes FOLDER: the include prefixes a file in FOLDER may use (a space-separated list).
allowed_prefixes() {
  case "$1" in
    platform/*) echo "platform/" ;;
    services/*) echo "platform/ services/" ;;
    session/* | screen/* | dataentry/* | navigation/* | hostcmd/* | customforms/* | designer/* | settings/*)
      echo "platform/ services/ session/ screen/ dataentry/ navigation/ hostcmd/ customforms/ designer/ settings/" ;;
    shell/* | screenprint/* | app/*) echo "*" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  allowed=$(allowed_prefixes "$file")
  [ "$allowed" = "*" ] && continue
  while IFS= read -r inc; do
    ok=0
    for p in $allowed; do
      case "$inc" in "$p"*) ok=1 ;; esac
    done
    # A header beside the file (no folder in the name) is always fine.
    case "$inc" in */*) ;; *) ok=1 ;; esac
    if [ "$ok" -eq 0 ]; then
      echo "upward include: $file -> $inc"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if [ "$status" -eq 0 ]; then echo "layers: every include runs downward"; fi
exit "$status"
