#!/usr/bin/env bash
# Writes the pictures to look at after a content change: the shared screens, and every patient in
# every expression (the five animation ids of each role in Config/Ani.json order of Role.json).
#   tools/layout-preview/previews.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$build/previews}
res=$build/Resources
preview=$build/tools/layout-preview/layout-preview
mkdir -p "$out"

for layout in UI_Home UI_MessageBox UI_Menu UI_SelectRole UI_Selectkeshi; do
  "$preview" "$res" "$out/$layout.png" --layout "$layout.json" --background bfe6f2
done

# Role.json holds "Ani": "{a,b,c,d,e}" per role: normal, eyes closed, happy, hurt, the fifth.
expressions=(normal eyes_closed happy hurt fifth)
role=0
grep -o '"Ani": *"{[0-9, ]*}"' "$res/Config/Role.json" | grep -o '[0-9][0-9, ]*[0-9]' | while read -r list; do
  i=0
  for id in ${list//,/ }; do
    "$preview" "$res" "$out/role${role}_${expressions[$i]}.png" --ani "$id" --frame 0 --size 480x720 --background ffffff
    i=$((i + 1))
  done
  role=$((role + 1))
done
echo "previews in $out"
