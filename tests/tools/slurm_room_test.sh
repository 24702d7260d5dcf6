#!/bin/bash
# A whole exam centre on a one-node Slurm cluster: starts munged, slurmctld and slurmd on this
# machine (2 CPUs, loopback, everything in a temporary folder, configuration through SLURM_CONF),
# grades a generated room as a job array of scripts/slurm-room.sbatch, merges the shards and checks
# the merged sheet equals the sheet of one nvscore-batch run on the same room. Every daemon is
# ended by its process id. Without root, or when the daemons do not come up, the test is skipped
# (exit code 77) and says why.
# Usage: slurm_room_test.sh SOURCE-DIR TOOLS-DIR NVSCORE
set -uo pipefail
src=$1
tools=$2
nvscore=$3
shards=4
students=24

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    for log in "$work"/slurmctld.log "$work"/slurmd.log "$work"/munged.log "$work"/out/slurm-*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; }
    done
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "slurmd and munged need root on this machine"
for program in munged mungekey slurmctld slurmd sbatch sinfo; do
    command -v "$program" >/dev/null || PATH=$PATH:/usr/sbin
    command -v "$program" >/dev/null || skip "$program is not installed (Debian packages slurm-wlm, munge)"
done

work=$(mktemp -d /tmp/nvscore-slurm.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The room, and the one-machine sheet to compare with.
"$tools/nvscore-sample" build "$src/samples/exam" "$work/sample" >/dev/null || fail "nvscore-sample"
cp "$tools/winping" "$work/sample/bin/" || fail "winping"
/usr/bin/python3 "$src/scripts/make-room.py" "$work/sample" "$work/room" $students >/dev/null || fail "make-room.py"
"$tools/nvscore-batch" "$work/room" --jobs 2 --out "$work/whole" --nvscore "$nvscore" >/dev/null ||
    fail "nvscore-batch on one machine"

# munge: a key of our own and a daemon on a socket in the work folder.
mkdir -m 755 "$work/munge"
mungekey -c -k "$work/munge/munge.key" || skip "mungekey could not make a key"
chmod 600 "$work/munge/munge.key"
munged -F -f --key-file="$work/munge/munge.key" --socket="$work/munge/socket" \
    --pid-file="$work/munge/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munge/seed" \
    >>"$work/munged.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$work/munge/socket" ] && break; sleep 0.1; done
[ -S "$work/munge/socket" ] || skip "munged did not start: $(tail -3 "$work/munged.log")"

# Slurm: controller and node on this machine.
node=$(hostname -s)
mkdir -p "$work/state" "$work/spool" "$work/out"
: >"$work/plugstack.conf"
cat >"$work/slurm.conf" <<CONF
ClusterName=nvscoretest
SlurmctldHost=$node(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
PlugStackConfig=$work/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=room Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
slurmctld -D -i >>"$work/slurmctld.log" 2>&1 &
pids+=($!)
slurmd -D >>"$work/slurmd.log" 2>&1 &
pids+=($!)
state=
for _ in $(seq 60); do
    state=$(sinfo -h -o %T 2>/dev/null | head -1)
    [ "$state" = idle ] && break
    sleep 0.5
done
[ "$state" = idle ] || skip "the Slurm node did not become idle (state '${state}'): $(tail -3 "$work/slurmctld.log")"

# The centre as a job array, one task per shard; --wait returns when every task has ended.
NVSCORE_BATCH="$tools/nvscore-batch" NVSCORE="$nvscore" sbatch --wait --array=0-$((shards - 1)) \
    --output="$work/out/slurm-%a.log" "$src/scripts/slurm-room.sbatch" "$work/room" "$work/out" >/dev/null ||
    fail "the job array did not succeed"
for i in $(seq 0 $((shards - 1))); do
    [ -f "$work/out/shard-$i/scores.json" ] || fail "shard $i wrote no sheet"
done
"$tools/nvscore-batch" merge "$work"/out/shard-* --root "$work/room" --out "$work/merged" ||
    fail "merge"
cmp "$work/merged/scores.json" "$work/whole/scores.json" || fail "the merged sheet differs from the one-machine sheet"
cmp "$work/merged/scores.csv" "$work/whole/scores.csv" || fail "the merged spreadsheet differs"
rows=$(grep -c '"ticket"' "$work/merged/scores.json")
[ "$rows" -eq $students ] || fail "the merged sheet has $rows rows, not $students"
echo "PASSED: $students students in $shards shards on Slurm merged into the one-machine sheet"
