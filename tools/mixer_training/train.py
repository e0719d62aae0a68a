#!/usr/bin/python3
"""Trains the paint mixer network and exports it in the shipped weights layout.

Reads the mixtures that `hueloom-mixer-data generate` wrote (float32 records of
48 network inputs followed by the 3 OkLab coordinates of the modelled
mixture), fits the network, and writes the sixteen float32 arrays back to back
(1,081,868 bytes). Deterministic for a given seed and thread count.

Run with Debian's python3-torch (system Python); an optimised BLAS
(libopenblas0-openmp) makes it many times faster.
"""
import argparse
import json
import math
import sys
import time

import numpy as np
import torch

INPUTS = 48
RECORD = INPUTS + 3

# Fixed scales applied inside the model and folded into the first and last
# layers at export. Similar paints differ by a few hundredths in OkLab while
# their mixtures differ a lot; widening the inputs lets Adam's steps separate
# them (the same step moves a scaled input's response further).
COLOUR_SCALE = (5.0, 10.0, 10.0)  # L, a, b of every slot
FRACTION_SCALE = 4.0
OUTPUT_SCALE = 4.0


def input_scales():
    scales = torch.empty(INPUTS)
    for slot in range(12):
        scales[3 * slot:3 * slot + 3] = torch.tensor(COLOUR_SCALE)
    scales[36:48] = FRACTION_SCALE
    return scales


class MixerNet(torch.nn.Module):
    """The evaluated network, layer for layer. The residual block's per-unit
    scale and offset are trained directly, so the export needs no folding."""

    def __init__(self):
        super().__init__()
        self.l0 = torch.nn.Linear(48, 128)
        self.l1 = torch.nn.Linear(128, 256)
        self.l2 = torch.nn.Linear(256, 256)
        self.bn_scale = torch.nn.Parameter(torch.ones(256))
        self.bn_offset = torch.nn.Parameter(torch.zeros(256))
        self.la = torch.nn.Linear(256, 256)
        self.lb = torch.nn.Linear(256, 256)
        self.l3 = torch.nn.Linear(256, 128)
        self.out = torch.nn.Linear(128, 3)
        self.register_buffer("in_scale", input_scales())
        # The residual branch starts near zero so the block begins as identity.
        torch.nn.init.zeros_(self.lb.weight)
        torch.nn.init.zeros_(self.lb.bias)

    def forward(self, x):
        relu = torch.relu
        h = relu(self.l2(relu(self.l1(relu(self.l0(x * self.in_scale))))))
        a = relu(self.la(relu(h * self.bn_scale + self.bn_offset)))
        h = self.lb(a) + h
        return self.out(relu(self.l3(h))) / OUTPUT_SCALE

    def arrays(self):
        """The sixteen arrays in file order, row-major (one row per output unit),
        with the input and output scales folded into the first and last layers."""
        return [self.l0.weight * self.in_scale, self.l0.bias, self.l1.weight, self.l1.bias, self.l2.weight, self.l2.bias,
                self.bn_scale, self.bn_offset, self.la.weight, self.la.bias, self.lb.weight, self.lb.bias,
                self.l3.weight, self.l3.bias, self.out.weight / OUTPUT_SCALE, self.out.bias / OUTPUT_SCALE]


def load_weights(model, path):
    """Reads an exported file back into the model (the inverse of `export`)."""
    flat = torch.from_numpy(np.fromfile(path, dtype="<f4")[:270467].copy())
    arrays = model.arrays()
    offset = 0
    with torch.no_grad():
        for k, target in enumerate([model.l0.weight, model.l0.bias, model.l1.weight, model.l1.bias, model.l2.weight,
                                    model.l2.bias, model.bn_scale, model.bn_offset, model.la.weight, model.la.bias,
                                    model.lb.weight, model.lb.bias, model.l3.weight, model.l3.bias, model.out.weight,
                                    model.out.bias]):
            n = arrays[k].numel()
            values = flat[offset:offset + n].reshape(arrays[k].shape)
            if k == 0:
                values = values / model.in_scale
            elif k >= 14:
                values = values * OUTPUT_SCALE
            target.copy_(values)
            offset += n


def permute_slots(x, generator):
    """The same mixtures with their paints in another random slot order: the
    occupied slots (non-zero fraction, always the first ones) are shuffled,
    colour and fraction together."""
    fractions = x[:, 36:48]
    keys = torch.rand(fractions.shape, generator=generator) + (fractions == 0).float() * 2
    order = torch.argsort(keys, dim=1)
    colours = x[:, :36].reshape(-1, 12, 3)
    permuted = torch.empty_like(x)
    permuted[:, :36] = torch.gather(colours, 1, order.unsqueeze(2).expand(-1, -1, 3)).reshape(-1, 36)
    permuted[:, 36:48] = torch.gather(fractions, 1, order)
    return permuted


def load_records(path):
    data = np.fromfile(path, dtype="<f4")
    if data.size % RECORD:
        sys.exit(f"{path}: {data.size} floats is not a whole number of {RECORD}-float records")
    data = data.reshape(-1, RECORD)
    return torch.from_numpy(data[:, :INPUTS].copy()), torch.from_numpy(data[:, INPUTS:].copy())


def delta_e(pred, target):
    return torch.linalg.vector_norm(pred - target, dim=1)


def evaluate(model, x, y, batch=8192):
    model.eval()
    with torch.no_grad():
        errors = torch.cat([delta_e(model(x[i:i + batch]), y[i:i + batch]) for i in range(0, len(x), batch)])
    model.train()
    return errors.mean().item(), torch.quantile(errors, 0.95).item()


def export(model, path):
    parts = [p.detach().to(torch.float32).contiguous().numpy().astype("<f4").ravel() for p in model.arrays()]
    blob = np.concatenate(parts).tobytes()
    if len(blob) != 1081868:
        sys.exit(f"export is {len(blob)} bytes, expected 1081868")
    with open(path + ".tmp", "wb") as f:
        f.write(blob)
    import os
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--train", required=True)
    parser.add_argument("--validation", required=True)
    parser.add_argument("--out", required=True, help="weights file to write (the best validation state)")
    parser.add_argument("--epochs", type=int, default=30)
    parser.add_argument("--batch", type=int, default=512)
    parser.add_argument("--lr", type=float, default=2e-3)
    parser.add_argument("--seed", type=int, default=1)
    # One thread: on a shared two-core machine a second OpenMP thread was ten
    # times slower (measured), as it spins waiting for a busy core.
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--time-limit", type=float, default=0, help="stop after this many minutes (0: none)")
    parser.add_argument("--log", default=None, help="JSON lines of per-epoch figures")
    parser.add_argument("--init", default=None, help="start from this exported weights file (fine-tuning)")
    parser.add_argument("--consistency", type=float, default=0.0,
                        help="weight of the penalty on predictions that change when the slots are shuffled")
    args = parser.parse_args()

    torch.manual_seed(args.seed)
    torch.set_num_threads(args.threads)
    x, y = load_records(args.train)
    vx, vy = load_records(args.validation)
    print(f"train {len(x)} mixtures, validation {len(vx)}", flush=True)

    model = MixerNet()
    if args.init:
        load_weights(model, args.init)
    optimizer = torch.optim.Adam(model.parameters(), lr=args.lr)
    steps_per_epoch = math.ceil(len(x) / args.batch)
    schedule = torch.optim.lr_scheduler.OneCycleLR(optimizer, max_lr=args.lr, epochs=args.epochs,
                                                   steps_per_epoch=steps_per_epoch, pct_start=0.15)
    generator = torch.Generator().manual_seed(args.seed)
    best = (math.inf, math.inf)
    start = time.time()
    log = open(args.log, "w") if args.log else None
    for epoch in range(args.epochs):
        order = torch.randperm(len(x), generator=generator)
        total = 0.0
        for i in range(0, len(x), args.batch):
            idx = order[i:i + args.batch]
            pred = model(x[idx])
            err = pred - y[idx]
            # Squared error keeps gradients smooth; the distance term pulls the
            # typical error down, which is what the accuracy goal measures.
            loss = (err * err).sum(dim=1).mean() + 0.1 * torch.sqrt((err * err).sum(dim=1) + 1e-12).mean()
            if args.consistency:
                shuffled = model(permute_slots(x[idx], generator))
                serr = shuffled - y[idx]
                loss = 0.5 * (loss + (serr * serr).sum(dim=1).mean()
                              + 0.1 * torch.sqrt((serr * serr).sum(dim=1) + 1e-12).mean())
                gap = shuffled - pred
                loss = loss + args.consistency * torch.sqrt((gap * gap).sum(dim=1) + 1e-12).mean()
            optimizer.zero_grad(set_to_none=True)
            loss.backward()
            optimizer.step()
            schedule.step()
            total += loss.item() * len(idx)
        mean, p95 = evaluate(model, vx, vy)
        elapsed = time.time() - start
        line = {"epoch": epoch + 1, "loss": total / len(x), "val_mean": mean, "val_p95": p95, "minutes": elapsed / 60}
        print(json.dumps(line), flush=True)
        if log:
            log.write(json.dumps(line) + "\n")
            log.flush()
        if mean < best[0]:
            best = (mean, p95)
            export(model, args.out)
        if args.time_limit and elapsed / 60 > args.time_limit:
            print("time limit reached", flush=True)
            break
    print(json.dumps({"best_val_mean": best[0], "best_val_p95": best[1]}), flush=True)


if __name__ == "__main__":
    main()
