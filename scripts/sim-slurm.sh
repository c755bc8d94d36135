#!/usr/bin/env bash
# A Slurm array job that spreads a simulator run over machines: each task plays its shard,
# and the last step merges them. Submit from the repository's root after a build:
#   sbatch --array=1-100 scripts/sim-slurm.sh
# then, when every task is done:
#   build/src/app/sim/zelvora-sim merge sim-out/shard-*.json --out sim.json --chart sim.svg
#SBATCH --job-name=zelvora-sim
#SBATCH --cpus-per-task=8
#SBATCH --output=zelvora-sim-%A_%a.log
set -euo pipefail
mkdir -p sim-out
build/src/app/sim/zelvora-sim --levels all --games 10000 --bot greedy,lookahead --seed 1 \
  --threads "${SLURM_CPUS_PER_TASK:-0}" \
  --shard "${SLURM_ARRAY_TASK_ID}/${SLURM_ARRAY_TASK_COUNT}" \
  --out "sim-out/shard-${SLURM_ARRAY_TASK_ID}.json"
