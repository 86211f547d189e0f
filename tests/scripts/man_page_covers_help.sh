#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cie(1) as built tells every option, step and subcommand that `cie --help`
# tells, and every option of each subcommand's own help; the page and the
# other two are gzipped and render without a warning.
# Usage: man_page_covers_help.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
cie="$build/cie"
man_dir="$build/dist/man"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

for page in cie cie-viewer cie-gen-data; do
  gz="$man_dir/$page.1.gz"
  gzip -t "$gz" 2>/dev/null || { fail "$page.1.gz is missing or no gzip file"; continue; }
  warnings=$(MANWIDTH=80 man -l --warnings "$gz" 2>&1 >/dev/null) || fail "man -l $page.1.gz exits with $?"
  [ -z "$warnings" ] || fail "man -l $page.1.gz: $warnings"
done

# The page's words without roff's escapes: "\-\-data" is "--data".
text=$(zcat "$man_dir/cie.1.gz" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g')
has() { grep -qF -- "$1" <<<"$text"; }

help=$("$cie" --help)
options=$(grep -oE '^  (-[a-zA-Z], )?--[a-z-]+' <<<"$help" | grep -oE -- '--[a-z-]+')
steps=$(sed -n '/^Steps:/,/^$/p' <<<"$help" | grep -oE '^  [a-z-]+(=FILE)?')
subcommands=$(sed -n '/^Subcommands/,/^[^ ]/p' <<<"$help" | grep -oE '^  [a-z-]+' | tr -d ' ')
[ "$(wc -w <<<"$options")" -ge 10 ] || fail "--help lists only: $options"
[ -n "$steps" ] || fail "--help lists no step"
[ -n "$subcommands" ] || fail "--help lists no subcommand"
for word in $options $steps $subcommands -h -V; do
  has "$word" || fail "cie(1) lacks $word, which cie --help has"
done
for name in $subcommands; do
  sub_help=$("$cie" help "$name") || fail "cie help $name exits with $?"
  for option in $(grep -oE -- '--[a-z]+' <<<"$sub_help" | sort -u); do
    has "$option" || fail "cie(1) lacks $option, which cie help $name has"
  done
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "cie(1) covers every option ($(wc -w <<<"$options")), step and subcommand of cie --help"
