#!/usr/bin/env bash
# Writes the start-up benchmark's data into DIR (about 8 MB, so it is generated, not kept):
#   DIR/large/   the largest food database the tables hold (100 categories of 1000 foods, about
#                5 MB) and a day log of 20 years (7,305 days up to today, about 1.3 MB)
#   DIR/bigday/  the same food database and log, but today holds 10,000 entries (a pasted day)
# Usage: bench/make-fixtures.sh DIR
set -euo pipefail
dir=${1:?usage: make-fixtures.sh DIR}
mkdir -p "$dir/large" "$dir/bigday"

# Descriptions of ordinary length (about 50 bytes), all different, some with accented letters
# in UTF-8. "Kwark" stands once in every category; "brûlée" only in the very last food.
awk 'BEGIN {
  n = split("Appel|Zuurkool met worst|Yoghurt, halfvol|Purée van aardappelen|Crème fraîche|" \
            "Volkoren brood|Gehakt, mager|Geïmporteerde kaas|Tomatensoep|Bami goreng|" \
            "Pindakaas, 1 mes|Karnemelk|Knäckebröd|Müsli met noten", word, "|")
  for (c = 0; c < 100; c++) {
    printf "[Categorie %d]\r\n", c
    for (f = 0; f < 1000; f++) {
      d = word[f % n + 1] ", 1 portie (" (50 + f % 200) " g) nr. " c "-" f
      if (f == 500) d = "Magere kwark, 1 schaaltje (150 g) nr. " c
      if (c == 99 && f == 999) d = "Crème brûlée, 1 schaaltje (120 g)"
      printf "\"%s\" %d.%02d\r\n", d, f % 9, (c + f) % 100
    }
  }
}' >"$dir/large/minvaroDB.txt"
cp "$dir/large/minvaroDB.txt" "$dir/bigday/minvaroDB.txt"

# 7,305 days up to today, at noon so that no change of daylight saving time moves a date; each
# day 5 to 10 entries. In bigday the last day, today, holds 10,000.
seq 7304 -1 0 | awk '{print "12:00 today -" $1 " days"}' | date -f - +%m/%d/%Y >"$dir/days.txt"
write_log() { # entries of the last day
  awk -v last="$1" 'BEGIN {
    n = split("Appel|Brood bruin|Kaas 48+|Melk halfvol|Pindakaas|Crème fraîche|Banaan|" \
              "Yoghurt magere|Rijst gekookt|Kipfilet", food, "|")
  }
  { day[NR] = $0 }
  END {
    for (d = 1; d <= NR; d++) {
      entries = d == NR && last > 0 ? last : 5 + d % 6
      printf "[%s]\r\nTotaal=%.2f\r\n", day[d], entries * 1.5
      for (i = 0; i < entries; i++)
        printf "\t\"%s\"\t1.50\r\n", food[(d + i) % n + 1]
    }
  }' "$dir/days.txt"
}
write_log 0 >"$dir/large/minvaro.log"
write_log 10000 >"$dir/bigday/minvaro.log"
rm "$dir/days.txt"
