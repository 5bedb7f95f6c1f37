#!/bin/bash
# A fake modem for the dialler tests, run by socat behind a pseudo-terminal: it answers AT commands as a
# Hayes modem does with echo off and verbal result codes (CR LF before and after each answer).
#   ATDT5551234  CONNECT 9600, then plays the host: a banner and "Login:", answers every line with
#                "You typed ..." and a "$ " prompt; the line "bye" hangs up with NO CARRIER
#   ATDT5550000  BUSY
#   ATDT0...     NO DIALTONE
#   ATDT5559999  no answer at all
#   other AT...  OK;  anything else: ERROR
# Every line it reads is appended to the file named by FAKE_MODEM_LOG.
log=${FAKE_MODEM_LOG:-/dev/null}
while IFS= read -r -d $'\r' line; do
  line=${line//$'\n'/}
  [ -z "$line" ] && continue
  printf '%s\n' "$line" >> "$log"
  case "$line" in
    ATDT5551234)
      printf '\r\nCONNECT 9600\r\n'
      printf 'Welcome to the order host\r\nLogin:'
      while IFS= read -r -d $'\r' data; do
        data=${data//$'\n'/}
        printf '%s\n' "$data" >> "$log"
        if [ "$data" = bye ]; then
          printf '\r\nNO CARRIER\r\n'
          break
        fi
        printf '\r\nYou typed %s\r\n$ ' "$data"
      done
      ;;
    ATDT5550000) printf '\r\nBUSY\r\n' ;;
    ATDT0*) printf '\r\nNO DIALTONE\r\n' ;;
    ATDT5559999) ;;
    AT*) printf '\r\nOK\r\n' ;;
    *) printf '\r\nERROR\r\n' ;;
  esac
done
