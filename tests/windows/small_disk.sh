#!/usr/bin/env bash
# A folder on a disk of its own that holds only 256 KiB, so a test can run
# out of disk space half-way through a write:
#   small_disk.sh start DIR   mount it (where the system lets us: as root)
#   small_disk.sh stop DIR    unmount it
# Where no disk can be mounted the folder is an ordinary one, and the tests
# that need a full disk say that they were skipped.
set -u
dir=$2
case "$1" in
  start)
    mkdir -p "$dir"
    if mountpoint -q "$dir"; then umount "$dir" 2>/dev/null || true; fi
    mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null || true
    ;;
  stop)
    if mountpoint -q "$dir"; then umount "$dir" 2>/dev/null || true; fi
    ;;
esac
exit 0
