#!/usr/bin/env bash
# hueloom-service over HTTPS with a certificate and key from its
# configuration (a throw-away self-signed pair for 127.0.0.1), and its refusal
# to serve plain HTTP on a non-loopback address unless told a proxy terminates TLS.
set -euo pipefail
service=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "tls_flow: $*" >&2; [ -f "$work/log" ] && cat "$work/log" >&2; exit 1; }

# Plain HTTP on every address: refused with a reason, exit status 2.
status=0
"$service" --listen 0.0.0.0:0 --data-dir "$work/data" 2> "$work/refusal" || status=$?
[ "$status" -eq 2 ] || fail "plain HTTP on 0.0.0.0 was not refused (status $status)"
grep -q 'behind-proxy' "$work/refusal" || fail "the refusal does not say how to proceed: $(cat "$work/refusal")"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
cat > "$work/config.json" <<JSON
{"listen": "127.0.0.1:0", "tlsCertificate": "cert.pem", "tlsKey": "key.pem", "dataDir": "data", "version": "3.2.1"}
JSON
"$service" --config "$work/config.json" 2> "$work/log" &
pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\) (HTTPS).*/\1/p' "$work/log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the service did not report an HTTPS port"

curl -sf --cacert "$work/cert.pem" "https://127.0.0.1:$port/version" | grep -q '"version":"3.2.1"' \
  || fail "GET /version over HTTPS"
if curl -sf --max-time 5 "http://127.0.0.1:$port/health" > /dev/null 2>&1; then
  fail "plain HTTP was answered on the HTTPS port"
fi
curl -sf --cacert "$work/cert.pem" "https://127.0.0.1:$port/health" | grep -q '"status":"ok"' \
  || fail "the service stopped answering after a plain HTTP attempt"
echo "tls_flow: ok"
