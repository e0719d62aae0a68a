#!/usr/bin/env bash
# Regenerates the shipped network weights (data/paint_mixer_weights.bin) and
# the accuracy report (tools/mixer_training/accuracy.md) from the shipped
# catalogue and pigment spectra:
#   1. hueloom-mixer-data writes random mixtures with their Kubelka–Munk colours
#      (training, validation and held-out sets from different seeds);
#   2. train.py fits the network (Debian's python3-torch, system Python) and
#      exports the best validation state in the shipped layout; a short
#      second pass on fresh mixtures at a low learning rate also penalises
#      predictions that change when the paints' slots are shuffled, so the
#      order of the paints matters less (a firmer penalty, 1.0, cost more
#      accuracy than it was worth: mean ΔE 0.018 → 0.023);
#   3. hueloom-mixer-data evaluates the export with the application's own mixer
#      on the held-out mixtures.
# Development tool only: nothing here is needed to build, run or test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="${MIXER_WORK:-$root/build/mixer-training}"
train_count="${TRAIN_COUNT:-1200000}"
epochs="${EPOCHS:-24}"
validation_count=20000
heldout_count=50000
consistency_count=200000
consistency_epochs=2
consistency_weight=0.3

mkdir -p "$work"
cmake -S "$root" -B "$root/build/tools" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHUELOOM_CORE_ONLY=ON -DHUELOOM_BUILD_TESTS=OFF -DHUELOOM_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/tools" --target hueloom-mixer-data
tool="$root/build/tools/tools/mixer_training/hueloom-mixer-data"

"$tool" generate --count "$train_count" --seed 1 --out "$work/train.bin"
"$tool" generate --count "$validation_count" --seed 2 --out "$work/validation.bin"
"$tool" generate --count "$heldout_count" --seed 3 --out "$work/heldout.bin"
"$tool" generate --count "$consistency_count" --seed 4 --out "$work/consistency.bin"

/usr/bin/python3 "$root/tools/mixer_training/train.py" --train "$work/train.bin" --validation "$work/validation.bin" \
  --out "$work/stage1.bin" --epochs "$epochs" --log "$work/training.jsonl"
/usr/bin/python3 "$root/tools/mixer_training/train.py" --train "$work/consistency.bin" --validation "$work/validation.bin" \
  --init "$work/stage1.bin" --lr 1e-4 --consistency "$consistency_weight" --epochs "$consistency_epochs" \
  --out "$work/paint_mixer_weights.bin" --log "$work/consistency.jsonl"

"$tool" evaluate --weights "$work/paint_mixer_weights.bin" --data "$work/heldout.bin" > "$work/heldout.json"
cp "$work/paint_mixer_weights.bin" "$root/data/paint_mixer_weights.bin"
/usr/bin/python3 "$root/tools/mixer_training/write_report.py" --evaluation "$work/heldout.json" \
  --training-log "$work/training.jsonl" --train-count "$train_count" --epochs "$epochs" \
  --heldout-count "$heldout_count" --consistency-log "$work/consistency.jsonl" > "$root/tools/mixer_training/accuracy.md"
cat "$root/tools/mixer_training/accuracy.md"
