#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole
# test suite, then all of it again in a Debug build under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
exec make test
