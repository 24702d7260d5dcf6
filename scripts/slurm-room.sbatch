#!/bin/bash
# One shard of an exam centre's regrade, as one task of a Slurm job array:
#   sbatch --array=0-(N-1) scripts/slurm-room.sbatch ROOT OUT
# Task I grades share I of N of the students under ROOT (chosen by a hash of the ticket) into
# OUT/shard-I; `nvscore-batch merge OUT/shard-*` then joins the sheets. A task that is run again
# (requeued, or the array resubmitted) keeps the students its sheet already has graded.
# NVSCORE_BATCH names nvscore-batch when it is not on PATH, NVSCORE the nvscore it runs when that
# is not beside nvscore-batch.
#SBATCH --job-name=nvscore-room
#SBATCH --cpus-per-task=1
set -euo pipefail
if [ $# -ne 2 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
    echo "usage: sbatch --array=0-(N-1) slurm-room.sbatch ROOT OUT" >&2
    exit 64
fi
root=$1
out=$2
exec "${NVSCORE_BATCH:-nvscore-batch}" "$root" \
    --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
    --out "$out/shard-$SLURM_ARRAY_TASK_ID" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" --resume ${NVSCORE:+--nvscore "$NVSCORE"}
