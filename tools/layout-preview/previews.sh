#!/usr/bin/env bash
# Writes the pictures to look at after a content change: the shared layouts, and every patient in
# every expression, dressed as the game dresses them (the five animation ids of each role of
# Config/Role.json, its clothes over the armature and their shadow under it), with one contact
# sheet of all patients (patients.png) when ImageMagick's montage is there.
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

# One line per role: its "Ani" list, then its clothes and their shadow.
roles() {
  python3 -c '
import json, sys
for r in json.load(open(sys.argv[1])):
    print(r["Ani"].strip("{}").replace(",", " "), r["clothesImg"], r["clothesYinImg"])
' "$res/Config/Role.json"
}

expressions=(normal eyes_closed happy hurt surprised)
role=0
sheet=()
while read -r a0 a1 a2 a3 a4 clothes shadow; do
  i=0
  for id in $a0 $a1 $a2 $a3 $a4; do
    # the frame where each movement shows its face most clearly
    frame=0
    case $i in 2) frame=14 ;; 3) frame=12 ;; 4) frame=12 ;; esac
    "$preview" "$res" "$out/role${role}_${expressions[$i]}.png" --ani "$id" --frame "$frame" --size 440x760 \
      --background ffffff --under "$shadow" --over "$clothes" >/dev/null
    sheet+=("$out/role${role}_${expressions[$i]}.png")
    i=$((i + 1))
  done
  role=$((role + 1))
done < <(roles)

if command -v montage >/dev/null; then
  montage "${sheet[@]}" -tile 5x -geometry 220x380+4+4 -background '#f4eef6' "$out/patients.png"
fi
echo "previews in $out"
