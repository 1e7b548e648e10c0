#!/usr/bin/env bash
# The hostsim command line as a user meets it: the menu it prints, the invocation it dumps, and
# the exit codes for modules it cannot use.
set -uo pipefail
hostsim=$1 module=$2 script=$3 test_modules=$4 suffix=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The menu: its title, then the module's items above the host's own, each enabled once the
# update-menu hooks ran, and each one that invoke finds and the module handles. Which items the
# module adds, in which order, the module tests hold it to.
menu=$("$hostsim" menu "$module")
host_first="  [enabled]  Convert Audio to Keyframes"
[ "$(head -n 1 <<<"$menu")" = "Animation > Keyframe Assistant" ] || fail "menu title:"$'\n'"$menu"
grep -qxF -- "$host_first" <<<"$menu" || fail "the host's own items are missing:"$'\n'"$menu"
module_lines=()
while IFS= read -r line; do
  [ "$line" = "$host_first" ] && break
  module_lines+=("$line")
done < <(tail -n +2 <<<"$menu")
[ "${module_lines[0]:-}" = "  [enabled]  Copy Ease" ] ||
  fail "the menu does not begin with the module's items:"$'\n'"$menu"
# Each of them is shown by the demo and run by a scenario file, so that a new command cannot be
# added without either. The demo's opening comment counts no commands, so that none goes stale.
source_dir=$(dirname "$script")/..
demo_opening=$(sed -n '2,/^[^#]/p' "$source_dir/scripts/demo")
if grep -qiE '\b(two|three|four|five|six|seven|eight|nine|ten|[0-9]+) (commands|items|menu items|copies|pastes|trims)\b' \
  <<<"$demo_opening"; then
  fail "scripts/demo's opening comment counts the commands: say what it runs without a count"
fi
for line in "${module_lines[@]}"; do
  text=${line#"  [enabled]  "}
  [ "$text" != "$line" ] || fail "not an enabled item: \"$line\""
  ran=$("$hostsim" invoke "$module" "$text")
  [ "$ran" = "\"$text\": 1 script run(s), handled, code 0" ] || fail "invoke \"$text\": $ran"
  grep -qF -- "--command \"$text\"" "$source_dir/scripts/demo" ||
    fail "scripts/demo does not run \"$text\""
  grep -qF -- "\"command\": \"$text\"" "$source_dir"/tests/scenarios/*.json ||
    fail "no file of tests/scenarios runs \"$text\""
done

"$hostsim" invoke "$module" "Trim In + Out to Keyframes" --dump-invocation "$work/dump.jsx" >/dev/null ||
  fail "invoke exited $?"
{ cat "$script"; printf '\nQuenvarlith_Run("trimBoth");\n'; } >"$work/expected.jsx"
cmp -s "$work/dump.jsx" "$work/expected.jsx" || fail "the dumped invocation differs from the script and its call line"

expect_exit() {
  local want=$1; shift
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, expected $want: $(cat "$work/err")"
  [ "$want" -eq 0 ] || [ -s "$work/err" ] || fail "$* said nothing on stderr"
}
expect_exit 2 "$hostsim"
expect_exit 2 "$hostsim" menu
expect_exit 3 "$hostsim" menu "$work/missing$suffix"
expect_exit 4 "$hostsim" menu "$script"
expect_exit 3 "$hostsim" menu "$work/Missing.plugin"
mkdir -p "$work/Unnamed.plugin/Contents"
printf '<plist><dict></dict></plist>' >"$work/Unnamed.plugin/Contents/Info.plist"
expect_exit 4 "$hostsim" menu "$work/Unnamed.plugin"
expect_exit 5 "$hostsim" menu "$test_modules/no_entry_module$suffix"
expect_exit 6 "$hostsim" menu "$test_modules/failing_entry_module$suffix"
expect_exit 7 "$hostsim" invoke "$module" "Paste Everything"
expect_exit 9 "$hostsim" invoke "$test_modules/faulty_module$suffix" "Free handle twice"

# exec: the user's own selection between commands, and a selection that names nothing.
example=$(dirname "$script")/../examples/bouncing-title.json
account=$("$hostsim" exec --module "$module" --project "$example" \
  --select '{"keys": {"Title/Transform/Position": [2, 3]}}' --command "Copy Ease" \
  --select '{"keys": {"Title/Transform/Opacity": [1, 2]}}' --command "Paste Ease")
# grep reads a here-string: with pipefail, an echo into grep -q fails when grep stops reading early.
grep -q "Info: Ease copied: 1 curve(s)" <<<"$account" || fail "exec did not copy one curve:"$'\n'"$account"
grep -q "changed: Title/Transform/Opacity key 1" <<<"$account" || fail "exec did not paste onto Opacity:"$'\n'"$account"
expect_exit 2 "$hostsim" exec --module "$module" --project "$example" \
  --select '{"keys": {"Title/Nothing": [1]}}' --command "Copy Ease"
# exec shows the module's report of an error as the alert the host shows: a damaged record.
section=$(node "$(dirname "$script")/../tests/support/script_source.js" "$script" literal SECTION 2>/dev/null)
key=$(node "$(dirname "$script")/../tests/support/script_source.js" "$script" literal KEY 2>/dev/null)
printf '{"%s": {"%s": "({mode:"}}\n' "$section" "$key" >"$work/damaged-record.json"
account=$("$hostsim" exec --module "$module" --project "$example" \
  --settings "$work/damaged-record.json" --command "Paste Ease")
grep -q '^  alert "After Effects": The stored ease could not be read' <<<"$account" ||
  fail "exec did not show the report of a damaged record:"$'\n'"$account"
# The host profile: a host whose setter wants three eases on a two-number property still gets the
# paste, with the same account as the documented host; an unknown profile is a usage error that
# names the profiles there are.
paste_position=(exec --module "$module" --project "$example" --command "Copy Ease"
  --select '{"keys": {"Ball/Transform/Position": [1, 2, 3]}}' --command "Paste Ease")
documented=$("$hostsim" "${paste_position[@]}")
profiled=$("$hostsim" "${paste_position[@]}" --host-profile setterEaseCount)
if [ "$profiled" != "$documented" ] || ! grep -q "changed: Ball/Transform/Position key 2" <<<"$profiled"; then
  fail "exec --host-profile setterEaseCount:"$'\n'"$profiled"$'\n'"documented:"$'\n'"$documented"
fi
expect_exit 2 "$hostsim" "${paste_position[@]}" --host-profile nosuch
grep -q "  documented: " "$work/err" || fail "an unknown profile did not list the profiles: $(cat "$work/err")"
printf 'not a settings file' >"$work/damaged-settings.json"
expect_exit 1 "$hostsim" exec --module "$module" --project "$example" \
  --settings "$work/damaged-settings.json" --command "Copy Ease"
# A settings file the stand-in cannot write is its own failure, not something a host shows.
printf 'a file where a folder should be' >"$work/not-a-folder"
expect_exit 1 "$hostsim" exec --module "$module" --project "$example" \
  --settings "$work/not-a-folder/settings.json" --command "Copy Ease"
grep -q "cannot write the settings file" "$work/err" || fail "exec did not say why: $(cat "$work/err")"
# Copy Ease meets the failure twice (its save, then putting back the earlier clipboard): one line.
[ "$(grep -c "cannot write the settings file" "$work/err")" -eq 1 ] ||
  fail "exec told the settings failure more than once: $(cat "$work/err")"

# Inputs without end or that could block for ever (a device and a FIFO without a writer, which
# only the native build sees as such) are refused unread; so is a folder.
if [ "$suffix" = ".so" ]; then
  mkfifo "$work/fifo"
  for input in /dev/zero "$work/fifo" "$work"; do
    expect_exit 10 timeout 20 "$hostsim" eval "$input"
    expect_exit 10 timeout 20 "$hostsim" run "$input"
    expect_exit 10 timeout 20 "$hostsim" exec --module "$module" --project "$input" --command "Copy Ease"
    grep -q "not a regular file" "$work/err" || fail "exec of $input did not say why: $(cat "$work/err")"
    expect_exit 10 timeout 20 "$hostsim" exec --module "$module" --project "$example" \
      --settings "$input" --command "Copy Ease"
  done
fi
printf 'for (;;) { try { for (;;) {} } catch (e) {} }\n' >"$work/endless.jsx"
expect_exit 11 "$hostsim" eval --timeout 0.5 "$work/endless.jsx"
grep -q "ran longer than its time limit of 0.5 s" "$work/out" || fail "eval --timeout: $(cat "$work/out")"
expect_exit 2 "$hostsim" eval --timeout -1 "$work/endless.jsx"
printf '{"project": "%s", "cases": [{"name": "endless", "steps": [{"scriptFile": "endless.jsx"}], "expect": {}}]}\n' \
  "$example" >"$work/endless.json"
"$hostsim" run "$work/endless.json" --timeout 0.5 >"$work/out" 2>&1
[ $? -eq 1 ] || fail "run --timeout of an endless script did not exit 1"
grep -q "time limit" "$work/out" || fail "run --timeout did not end the endless script: $(cat "$work/out")"

# A time limit further off than the clock can count is no limit, not one already past.
printf 'var n = 0;\nfor (var i = 0; i < 3000000; i++) { n++; }\nn;\n' >"$work/long.jsx"
expect_exit 0 "$hostsim" eval --timeout 1e10 "$work/long.jsx"
grep -q "3000000" "$work/out" || fail "eval --timeout 1e10 did not run to the end: $(cat "$work/out")"

# The top-level usage names every option each verb's own usage names.
"$hostsim" >/dev/null 2>"$work/usage"
for verb in menu invoke run exec plot eval; do
  "$hostsim" "$verb" >/dev/null 2>"$work/verb-usage"
  while read -r option; do
    grep -q -- "$option\b" "$work/usage" ||
      fail "hostsim's usage does not name $verb's $option:"$'\n'"$(cat "$work/usage")"
  done < <(grep -o -- '--[a-z-]*' "$work/verb-usage" | sort -u)
done

[ "$failures" -eq 0 ] && echo "hostsim command line: all checks passed"
exit $((failures > 0))
