#!/usr/bin/env bash
# Runs a command (a test program) as the ordinary user kivtest, which it creates when missing, with a
# folder of that user holding files of root for the command to be refused: KIV_FOREIGN_FILES names it.
# Only root can do this; for anyone else the tests already run as an ordinary user, so this one is
# skipped (exit 77).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the suite already runs as an ordinary user"
    exit 77
fi
user=kivtest
group=kivshare
getent group "$group" >/dev/null || groupadd --system "$group"
id -u "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
id -nG "$user" | tr ' ' '\n' | grep -qx "$group" || usermod --append --groups "$group" "$user"

folder=$(mktemp -d "${TMPDIR:-/tmp}/kiv-foreign-XXXXXX")
programs=$(mktemp -d "${TMPDIR:-/tmp}/kiv-programs-XXXXXX")
trap 'rm -rf "$folder" "$programs"' EXIT
program=$1
shift
as_user() { setpriv --reuid="$user" --regid="$user" --init-groups -- "$@"; }
# A build inside a folder closed to other users (root's home, say): the user runs a copy, with copies
# of the build's shared libraries it loads (a build with KIV_SHARED_LIBRARIES).
if ! as_user test -x "$program"; then
    cp "$program" "$programs/"
    ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | while read -r library; do
        as_user test -r "$library" || cp "$library" "$programs/"
    done
    chmod -R a+rX "$programs"
    export LD_LIBRARY_PATH=$programs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
    program=$programs/$(basename "$program")
fi
chown "$user:$user" "$folder"
printf '#Demo#\r\n.end\r\n' >"$folder/others.inf"
chmod 0644 "$folder/others.inf"
printf '#Demo#\r\n.end\r\n' >"$folder/shared.inf"
chgrp "$group" "$folder/shared.inf"
chmod 0664 "$folder/shared.inf"

KIV_FOREIGN_FILES="$folder" as_user "$program" "$@"
