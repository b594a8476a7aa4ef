#!/bin/sh
# Runs a Windows program under Wine for the tests: quiet, and without Wine offering to install Mono or Gecko.
# The caller chooses the prefix (WINEPREFIX) and keeps a wine server running for the whole run.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
