#!/usr/bin/env bash
# The command-line flow of hueloom-service end to end: the real binary adds an
# account (password on standard input), serves on a free loopback port, signs
# the account in and streams one mentor answer, then stops on SIGTERM.
set -euo pipefail
service=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "command_line_flow: $*" >&2; [ -f "$work/log" ] && cat "$work/log" >&2; exit 1; }

printf 'cold pressed linseed\n' | "$service" account add painter@example.com --data-dir "$work/data" > "$work/add.out" \
  || fail "account add failed"
grep -q '^added painter@example.com' "$work/add.out" || fail "account add said: $(cat "$work/add.out")"
"$service" account list --data-dir "$work/data" | grep -q '^painter@example.com' || fail "account list lacks the account"
if printf 'another password\n' | "$service" account add painter@example.com --data-dir "$work/data" 2>/dev/null; then
  fail "a second account for the same e-mail was accepted"
fi

"$service" --listen 127.0.0.1:0 --data-dir "$work/data" 2> "$work/log" &
pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the service did not report its port"
base=http://127.0.0.1:$port

curl -sf "$base/health" | grep -q '"status":"ok"' || fail "GET /health"
token=$(curl -sf "$base/auth/login" -H 'Content-Type: application/json' \
  -d '{"email":"painter@example.com","password":"cold pressed linseed"}' |
  sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p')
[ ${#token} -eq 64 ] || fail "no token from POST /auth/login"

curl -sfN "$base/mentor" -H 'Content-Type: application/json' -H "Authorization: Bearer $token" \
  -d '{"stream":true,"question":"How versatile is my current palette?","context":{"palette":["Titanium White No.2 (Linseed Oil)","Yellow Ochre","Burnt Sienna","Ultramarine Blue"],"entryPoint":"mentor_icon"}}' \
  > "$work/answer" || fail "POST /mentor"
grep -q '^data: {"text":"Your palette of 4 paints' "$work/answer" || fail "no answer text: $(head -c 300 "$work/answer")"
tail -n 2 "$work/answer" | grep -q '^data: {"done":true}' || fail "the answer did not end with done"

kill -TERM "$pid"
wait "$pid" || fail "the service did not end cleanly on SIGTERM"
pid=
grep -q 'hueloom-service: stopped' "$work/log" || fail "no clean stop in the log"
echo "command_line_flow: ok"
